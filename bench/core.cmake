# Figures of the lesson data core; never run as tests.
add_executable(bench_core
  ${CMAKE_CURRENT_SOURCE_DIR}/core/LessonProposalBench.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/core/OptionsFileBench.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/core/PitchTrackBench.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/core/ReflowBench.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/core/SentenceAlignBench.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/core/WordCompareBench.cpp)
target_link_libraries(bench_core PRIVATE benchmark::benchmark benchmark::benchmark_main qvl_core)
