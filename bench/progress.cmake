# The Progress window over a year of daily use in the store.
add_executable(bench_progress ${CMAKE_CURRENT_SOURCE_DIR}/progress/ProgressBench.cpp)
target_link_libraries(bench_progress PRIVATE qvl_app benchmark::benchmark)
