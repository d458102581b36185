# typeshelf_embed_version_block(<target>): the version block generated from
# resources/ProductInfo.h rides in <target>'s file as the section .typeshelf_version.
set(TYPESHELF_VERSION_SECTION_TEMPLATE ${CMAKE_CURRENT_LIST_DIR}/VersionSection.S.in CACHE INTERNAL "")

function(typeshelf_embed_version_block target)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}-version)
  set(TYPESHELF_VERSION_BLOCK ${dir}/version-block.bin)
  set(TYPESHELF_VERSION_SECTION .typeshelf_version)
  set(asm ${dir}/VersionSection.S)
  configure_file(${TYPESHELF_VERSION_SECTION_TEMPLATE} ${asm} @ONLY)
  add_custom_command(OUTPUT ${TYPESHELF_VERSION_BLOCK}
    COMMAND make-version-block ${TYPESHELF_VERSION_BLOCK}
    DEPENDS make-version-block
    COMMENT "Writing the version block of ${target}")
  set_source_files_properties(${asm} PROPERTIES OBJECT_DEPENDS ${TYPESHELF_VERSION_BLOCK})
  target_sources(${target} PRIVATE ${asm} ${TYPESHELF_VERSION_BLOCK})
endfunction()
