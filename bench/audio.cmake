# The voice player's benchmarks and voice-probe.
add_executable(voice-probe ${CMAKE_CURRENT_SOURCE_DIR}/audio/VoiceProbe.cpp)
target_link_libraries(voice-probe PRIVATE qvl_audio)

add_executable(bench_audio ${CMAKE_CURRENT_SOURCE_DIR}/audio/AudioBench.cpp)
target_link_libraries(bench_audio PRIVATE qvl_audio benchmark::benchmark)
target_compile_definitions(bench_audio PRIVATE
  QVL_BENCH_CACHE_DIR="${CMAKE_BINARY_DIR}/bench-cache"
  QVL_VOICE_PROBE="$<TARGET_FILE:voice-probe>")
add_dependencies(bench_audio voice-probe)

add_executable(bench_stretch ${CMAKE_CURRENT_SOURCE_DIR}/audio/StretchBench.cpp)
target_link_libraries(bench_stretch PRIVATE qvl_audio benchmark::benchmark)
# The test reader whose samples name their own frames.
target_include_directories(bench_stretch PRIVATE ${PROJECT_SOURCE_DIR}/tests/platform/audio)

# The analysis of a voice file: uncached against a straight decode, cached, memory,
# tick lateness.
add_executable(bench_analysis ${CMAKE_CURRENT_SOURCE_DIR}/audio/AnalysisBench.cpp)
target_link_libraries(bench_analysis PRIVATE qvl_audio benchmark::benchmark)
target_compile_definitions(bench_analysis PRIVATE QVL_BENCH_CACHE_DIR="${CMAKE_BINARY_DIR}/bench-cache")
