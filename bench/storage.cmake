# The storage codec: key derivation, a whole save, the cipher (ours against libmcrypt's) and the stream.
find_library(SNIPER_MCRYPT_LIBRARY mcrypt REQUIRED)
find_package(OpenSSL REQUIRED)
sniper_benchmark(storage_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/storage_bench.cpp
  DEPS sdk_storage OpenSSL::Crypto ${SNIPER_MCRYPT_LIBRARY})
