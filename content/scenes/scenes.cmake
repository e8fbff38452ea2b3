# The hidden-object scenes of the twenty locations: make_scenes draws each location from its
# description (<CODE>.txt, objects named from objects.txt) into the stage folder's Data/Scenes,
# with a preview of the whole picture under the build folder's content/scene_previews.
# Included by content/CMakeLists.txt, so that its packing step can wait for the stamps in
# scene_content_stamps.
set(scene_sources ${CMAKE_CURRENT_LIST_DIR})
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo cairo-ft)
find_package(PNG REQUIRED)
find_package(Freetype REQUIRED)
add_library(scene_art STATIC ${PROJECT_SOURCE_DIR}/content/art/canvas.cpp
                             ${PROJECT_SOURCE_DIR}/content/art/glyphs.cpp)
target_include_directories(scene_art PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(scene_art PUBLIC PkgConfig::CAIRO Freetype::Freetype PNG::PNG JPEG::JPEG)

# The description reader on its own, for its tests.
add_library(scene_description STATIC ${scene_sources}/generator/scene_description.cpp)
target_include_directories(scene_description PUBLIC ${PROJECT_SOURCE_DIR})
cl_warnings(scene_description)

add_executable(make_scenes ${scene_sources}/generator/main.cpp
                           ${scene_sources}/generator/scene_painter.cpp)
target_link_libraries(make_scenes PRIVATE scene_art scene_description)
cl_warnings(make_scenes)

set(scene_codes TOR VEK PIL RUD MOX OMB DRE KEL NAM QUI ZOR WYN FEL TAK HUV GAL BRY EDO IVA YAR)
set(preview_dir ${CMAKE_BINARY_DIR}/content/scene_previews)
set(stamps)
foreach(code ${scene_codes})
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/scenes/${code}.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/scenes
    COMMAND make_scenes ${code} ${scene_sources} ${stage_data} --dejavu
            ${CL_DEJAVU_DIR} --emoji ${CL_EMOJI_FONT} --preview ${preview_dir} --stamp ${stamp}
    DEPENDS make_scenes ${scene_sources}/${code}.txt
            ${scene_sources}/objects.txt ${CL_EMOJI_FONT}
    COMMENT "Drawing the scene ${code}"
    VERBATIM)
  list(APPEND stamps ${stamp})
endforeach()
set(scene_content_stamps ${stamps})
