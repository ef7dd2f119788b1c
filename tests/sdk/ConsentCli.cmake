# The consent flow played through the built `vorsk` binary: with --consent-flow and a forced GDPR
# law the popup shows; clicks on both sliders and the validate button close it and the record
# holds the opt-in. Usage: cmake -DVORSK=<binary> -DSCRIPT=<script> -DWORK=<folder> -P ConsentCli.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${VORSK} --headless --consent-flow --forced-law GDPR --script ${SCRIPT}
    --data-dir ${WORK}/data --seed 1 --log-level warning
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT ("${rc}" STREQUAL "0"))
  message(FATAL_ERROR "vorsk exits 0, got ${rc}\n${err}")
endif()

file(READ ${WORK}/before.json before)
string(JSON popup GET "${before}" consent popup)
string(JSON status GET "${before}" consent status)
if(NOT popup STREQUAL "GDPRConsentPopup" OR NOT status STREQUAL "UNKNOWN")
  message(FATAL_ERROR "before the clicks the GDPR popup is up and nothing is decided: ${popup} ${status}")
endif()

file(READ ${WORK}/after.json after)
string(JSON popup GET "${after}" consent popup)
string(JSON status GET "${after}" consent status)
string(JSON law GET "${after}" consent law)
if(NOT popup STREQUAL "null" AND NOT popup STREQUAL "")
  message(FATAL_ERROR "the popup is closed after validating, got ${popup}")
endif()
if(NOT status STREQUAL "OPTIN" OR NOT law STREQUAL "GDPR")
  message(FATAL_ERROR "the decision is GDPR / OPTIN, got ${law} / ${status}")
endif()

file(READ ${WORK}/data/.OrvikSDK/user_consent.save record)
string(JSON law GET "${record}" applicableLaw)
string(JSON status GET "${record}" consentStatus)
if(NOT law STREQUAL "GDPR" OR NOT status STREQUAL "OPTIN")
  message(FATAL_ERROR "the consent file holds GDPR / OPTIN, got: ${record}")
endif()
