# The consent flow played through the built `vorsk` binary: with --consent-flow and a forced GDPR
# law the popup shows; clicks on both sliders and the validate button close it and the record
# holds the opt-in. Usage: cmake -DVORSK=<binary> -DSCRIPT=<script> -DWORK=<folder> -P ConsentCli.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../CliSupport.cmake)
cli_fresh_work()
cli_run_script(${SCRIPT} --consent-flow --forced-law GDPR)

file(READ ${WORK}/before.json before)
cli_json(popup "${before}" consent popup)
cli_json(status "${before}" consent status)
if(NOT popup STREQUAL "GDPRConsentPopup" OR NOT status STREQUAL "UNKNOWN")
  message(FATAL_ERROR "before the clicks the GDPR popup is up and nothing is decided: ${popup} ${status}")
endif()

file(READ ${WORK}/after.json after)
cli_json(popup "${after}" consent popup)
cli_json(status "${after}" consent status)
cli_json(law "${after}" consent law)
if(NOT popup STREQUAL "null" AND NOT popup STREQUAL "")
  message(FATAL_ERROR "the popup is closed after validating, got ${popup}")
endif()
if(NOT status STREQUAL "OPTIN" OR NOT law STREQUAL "GDPR")
  message(FATAL_ERROR "the decision is GDPR / OPTIN, got ${law} / ${status}")
endif()

file(READ ${WORK}/data/.OrvikSDK/user_consent.save record)
cli_json(law "${record}" applicableLaw)
cli_json(status "${record}" consentStatus)
if(NOT law STREQUAL "GDPR" OR NOT status STREQUAL "OPTIN")
  message(FATAL_ERROR "the consent file holds GDPR / OPTIN, got: ${record}")
endif()
