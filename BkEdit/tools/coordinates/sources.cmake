# The projection, transformation and COGO tools: the shared pieces of the
# projection wizards, the wizards, and the batch tool forms.
target_sources(BkEdit PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Coordinates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrmAddCogoItems.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrmCalculateLegal.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrmCreateCogoCovers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrmNewCogoCoverages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InputAnalysis.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProjectionText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProjectionWizardForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProjectRoutines.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StepWizardForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ToolFormRows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParameterPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmAdjust.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmProjectWizard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmProjectDefine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmTransform.cpp)
target_link_libraries(BkEdit PRIVATE vmacnames platform_workspace)
