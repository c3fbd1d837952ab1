# Pictures inflate with libdeflate where the system has it (the desktop and headless hosts, and
# the fuzzers built like them); elsewhere (the browser, the phone) every picture takes the
# general decoder. Links TARGET with SCOPE (PRIVATE or PUBLIC) and defines
# PUPPYDAY_HAVE_LIBDEFLATE for its own sources.
function(puppyday_use_libdeflate target scope)
  find_package(PkgConfig QUIET)
  if(PKG_CONFIG_FOUND)
    pkg_check_modules(LIBDEFLATE QUIET IMPORTED_TARGET libdeflate)
  endif()
  if(LIBDEFLATE_FOUND)
    target_link_libraries(${target} ${scope} PkgConfig::LIBDEFLATE)
    target_compile_definitions(${target} PRIVATE PUPPYDAY_HAVE_LIBDEFLATE=1)
  endif()
endfunction()
