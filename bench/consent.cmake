# Consent: decoding a TC string's core segment, and a vendor query over its parse with Debug off.
sniper_benchmark(consent_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/consent_bench.cpp DEPS sdk_consent)
