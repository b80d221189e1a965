# Cross build for ARM64 Linux with Debian's g++-aarch64-linux-gnu; the
# programs (tests included) run under qemu-user, so ctest runs them as usual.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static -L /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The target's libraries that the cross toolchain lacks (libsndfile and
# libmpg123, for harmonics-cli) come from Debian's arm64 packages unpacked into
# a folder, HARMONICS_TARGET_ROOT, rather than installed beside the host's
# (scripts/test_cli_arm64.sh makes it).
if(HARMONICS_TARGET_ROOT)
  set(target_libs ${HARMONICS_TARGET_ROOT}/usr/lib/aarch64-linux-gnu)
  list(APPEND CMAKE_FIND_ROOT_PATH ${HARMONICS_TARGET_ROOT})
  set(ENV{PKG_CONFIG_LIBDIR} ${target_libs}/pkgconfig)
  set(ENV{PKG_CONFIG_SYSROOT_DIR} ${HARMONICS_TARGET_ROOT})
  # Its /usr/include is not the host's: its flags must not be dropped as the system's.
  set(ENV{PKG_CONFIG_ALLOW_SYSTEM_CFLAGS} 1)
  set(ENV{PKG_CONFIG_ALLOW_SYSTEM_LIBS} 1)
  # The libraries' own dependencies (libFLAC, libvorbis, ...) are there too:
  # found by the linker, and at run time through the programs' RPATH (not
  # RUNPATH, which would hold for the programs' own libraries only).
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,-rpath-link,${target_libs} -Wl,--disable-new-dtags")
endif()
