# One place for the language standard, warnings and Qt strictness, shared by every target.
add_library(markvault_options INTERFACE)
target_compile_features(markvault_options INTERFACE cxx_std_20)
target_compile_options(markvault_options INTERFACE
    $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wpedantic -Wshadow>)
target_compile_definitions(markvault_options INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_NO_CAST_TO_ASCII
    QT_NO_CAST_FROM_BYTEARRAY
    QT_NO_URL_CAST_FROM_STRING
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_NO_FOREACH
    QT_NO_KEYWORDS
    OPENSSL_API_COMPAT=30000
    OPENSSL_NO_DEPRECATED)

# Off by default so that a newer compiler's new warnings never stop someone from building a
# release; scripts/test turns it on so that no warning gets into the tree.
option(MARKVAULT_WERROR "Treat compiler warnings as errors" OFF)
if(MARKVAULT_WERROR)
    target_compile_options(markvault_options INTERFACE $<$<COMPILE_LANGUAGE:CXX>:-Werror>)
endif()
