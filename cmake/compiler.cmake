# Compiler flags, the compiler cache and the precompiled headers. Nothing that reaches the compiler depends on where
# the checkout lies, so that all checkouts of one user share their object files.

set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_DEPFILE_FLAGS_CXX "-MMD -MT <DEP_TARGET> -MF <DEP_FILE>")
# Thin archives without an index, which mold needs none of. The libraries form no circle (CMakeLists.txt).
set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> qcST <TARGET> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_APPEND "<CMAKE_AR> qST <TARGET> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_FINISH "")

set(VELKOR_FLAGS -std=c++20 -pthread -fPIE -DGLM_FORCE_CTOR_INIT -DGLM_ENABLE_EXPERIMENTAL -DFMT_SHARED)
# The standard library of Debian 12 trips over its own deprecations in std::stable_sort.
set(VELKOR_WARNINGS -Wall -Wextra -Werror -Wno-unused-parameter -Wno-missing-field-initializers -Wno-sign-compare -Wno-deprecated-declarations)
add_link_options(-fuse-ld=mold -pthread -Wl,--as-needed)

if(VELKOR_SANITIZE)
    set(sanitizers -fsanitize=address,undefined -fno-sanitize=vptr,function -fno-sanitize-recover=undefined)
    list(APPEND VELKOR_FLAGS ${sanitizers} -g1 -fno-omit-frame-pointer -D_GLIBCXX_ASSERTIONS)
    add_link_options(${sanitizers})
    set(VELKOR_FLAGS_game -O0)
    set(VELKOR_FLAGS_optimised -O1)
    set(VELKOR_FLAGS_test -O0 -DVELKOR_TEST_HEADERS)
else()
    list(APPEND VELKOR_FLAGS -DNDEBUG)
    set(VELKOR_FLAGS_game -O1)
    set(VELKOR_FLAGS_optimised -O2)
    set(VELKOR_FLAGS_test -O1 -DVELKOR_TEST_HEADERS)
endif()

if(VELKOR_FUZZ)
    list(APPEND VELKOR_FLAGS -fsanitize=fuzzer-no-link)
    set(VELKOR_FLAGS_game -O1)
endif()

find_program(VELKOR_CCACHE ccache)
if(VELKOR_CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_MAXSIZE=20G CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1
        CCACHE_PCH_EXTSUM=1 CCACHE_DEPEND=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${VELKOR_CCACHE})
endif()

if(DEFINED ENV{XDG_CACHE_HOME})
    set(cache_home $ENV{XDG_CACHE_HOME})
elseif(DEFINED ENV{HOME})
    set(cache_home $ENV{HOME}/.cache)
else()
    set(cache_home ${CMAKE_BINARY_DIR})
endif()

# The precompiled header holds system headers only, so it is made anew only when they or the flags change.
set(system_headers ${CMAKE_CURRENT_LIST_DIR}/system_headers.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${system_headers})
file(SHA256 ${system_headers} headers_digest)
execute_process(COMMAND dpkg-query -W clang-19 libc6-dev libstdc++-12-dev libglm-dev libfmt-dev nlohmann-json3-dev
                        libboost1.81-dev libgtest-dev
                OUTPUT_VARIABLE header_versions ERROR_QUIET)

foreach(kind game optimised test)
    set(flags ${VELKOR_FLAGS} ${VELKOR_FLAGS_${kind}})
    string(SHA256 digest "${flags} ${headers_digest} ${header_versions} ${CMAKE_CXX_COMPILER_VERSION}")
    string(SUBSTRING ${digest} 0 16 digest)
    set(folder ${cache_home}/velkor/pch/${digest})
    set(VELKOR_PCH_${kind} ${folder}/system_headers.pch)
    file(LOCK ${folder} DIRECTORY)
    if(NOT EXISTS ${VELKOR_PCH_${kind}}.sum)
        message(STATUS "Precompiling the system headers (${kind})")
        file(COPY_FILE ${system_headers} ${folder}/system_headers.h)
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} ${flags} -fpch-instantiate-templates -Xclang -fno-pch-timestamp
                                -x c++-header ${folder}/system_headers.h -o ${VELKOR_PCH_${kind}}
                        COMMAND_ERROR_IS_FATAL ANY)
        file(WRITE ${VELKOR_PCH_${kind}}.sum ${digest})
    endif()
    file(LOCK ${folder} DIRECTORY RELEASE)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VELKOR_PCH_${kind}}.sum)
endforeach()

# kind: game, optimised or test.
function(velkor_compile_as target kind)
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src)
    target_compile_options(${target} PRIVATE ${VELKOR_FLAGS} ${VELKOR_FLAGS_${kind}} ${VELKOR_WARNINGS}
                           -ffile-prefix-map=${CMAKE_SOURCE_DIR}=. "SHELL:-include-pch \"${VELKOR_PCH_${kind}}\"")
endfunction()
