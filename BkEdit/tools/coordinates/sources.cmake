# The projection, transformation and COGO tools: the shared pieces of the
# projection wizards.
target_sources(BkEdit PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Coordinates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InputAnalysis.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProjectionText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProjectRoutines.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StepWizardForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParameterPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmProjectWizard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmProjectDefine.cpp)
target_link_libraries(BkEdit PRIVATE vmacnames platform_workspace)
