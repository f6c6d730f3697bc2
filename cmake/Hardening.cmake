# Debian's usual build flags for Linux (dpkg-buildflags with bindnow): fortified
# functions where the optimiser allows them, a stack protector, relocations
# made read-only at start. The package's programs are checked for them.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  add_compile_options(-fstack-protector-strong)
  add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
  add_link_options(LINKER:-z,relro,-z,now)
endif()
