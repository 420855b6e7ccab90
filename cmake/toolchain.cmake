if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR CMAKE_CXX_COMPILER_VERSION VERSION_LESS 19)
  message(FATAL_ERROR "Duskmere needs clang 19 or later (GCC 12 miscompiles coroutines). Build with ./dev.")
endif()

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

# Paths inside the checkout are hashed and compiled as relative ones, so that checkouts share the cache and an
# object names the sources of the checkout it lands in. (Its depend mode would hash them relative but compile
# them as written, so that every checkout got the paths of whichever compiled an object first; the namespace
# keeps those objects out.)
find_program(CCACHE ccache)
if(CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER
      env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_NAMESPACE=relative
      CCACHE_PCH_EXTSUM=1
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
  # CMake would also name the header itself, by a full path that ccache leaves as it is.
  set(CMAKE_CXX_COMPILE_OPTIONS_USE_PCH -Xclang -include-pch -Xclang <PCH_FILE>)
endif()

# Steering and trails rely on infinities and a run must repeat exactly, so never fast-math. Designated
# initialisers leave members out on purpose, and std::stable_sort of this libstdc++ trips a deprecation warning.
add_compile_options(-Wall -Wextra -Werror -Wno-missing-field-initializers -Wno-deprecated-declarations
                    -ffp-contract=off -fwrapv
                    -fdebug-compilation-dir=. "SHELL:-Xclang -fno-pch-timestamp")
add_compile_definitions(_GLIBCXX_ASSERTIONS GLM_FORCE_CTOR_INIT)
add_link_options(-fuse-ld=mold)

# The game and the benchmarks are optimised across their sources as they link (docs/performance.md says what
# that spares a fight frame); the tests and the tools link the same objects as they are, in seconds. Each object holds its machine
# code and, beside it, the form that the optimising link reads (mold reads only the first, lld both).
option(DUSKMERE_LTO "Optimise the game and the benchmarks across their sources as they link" OFF)
if(DUSKMERE_LTO)
  add_compile_options(-flto=thin -ffat-lto-objects)
endif()
# The caches that every checkout on the machine shares, as they share ccache's.
if(DEFINED ENV{XDG_CACHE_HOME})
  set(duskmere_shared_cache $ENV{XDG_CACHE_HOME}/duskmere)
else()
  set(duskmere_shared_cache $ENV{HOME}/.cache/duskmere)
endif()
# What the optimising link makes of each source is kept under a digest of the code and of how it was optimised,
# so that a relink, or a new clone's first link, optimises again only what a change reaches. The cache keeps
# what a week's links used, up to 4 GB.
set(DUSKMERE_LTO_CACHE ${duskmere_shared_cache}/thinlto
    CACHE PATH "The optimising link's cache, which checkouts share")
function(duskmere_optimised_link target)
  if(DUSKMERE_LTO)
    target_link_options(${target} PRIVATE -flto=thin -fuse-ld=lld-19 -Wl,--fat-lto-objects
                        -Wl,--thinlto-cache-dir=${DUSKMERE_LTO_CACHE}
                        -Wl,--thinlto-cache-policy=prune_after=168h:cache_size_bytes=4g)
  endif()
endfunction()
include_directories(src ${PROJECT_BINARY_DIR})

option(DUSKMERE_SANITIZE "Build with the address and undefined-behaviour sanitizers" OFF)
if(DUSKMERE_SANITIZE)
  # The vptr check trips over the way descriptions measure where members lie.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize=vptr -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

function(duskmere_sources variable folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  set(${variable} ${sources} PARENT_SCOPE)
endfunction()

# Gives a target the libraries and the precompiled header, and links the object libraries named after it.
function(duskmere_target target)
  target_link_libraries(${target} PRIVATE libraries ${ARGN})
  target_precompile_headers(${target} REUSE_FROM precompiled)
endfunction()
