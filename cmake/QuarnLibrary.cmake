# What every library of ours has in common: its headers' folder `include` beside its
# CMakeLists.txt, C++20 without extensions, code that can go into a shared library, the name it
# is exported under (quarn::<export_name>), our warnings and hardening, and the same figures on
# every processor: every floating-point step rounds exactly as written, with no fused
# multiply-add unless the code asks for one.
function(quarn_library target export_name)
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/include>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  target_compile_features(${target} PUBLIC cxx_std_20)
  set_target_properties(${target} PROPERTIES
    CXX_EXTENSIONS OFF POSITION_INDEPENDENT_CODE ON EXPORT_NAME ${export_name})
  quarn_set_warnings(${target})
  quarn_set_hardening(${target})
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PRIVATE -ffp-contract=off)
  endif()
endfunction()
