// Little-endian fields, as every file the game reads or writes stores its numbers: slots,
// settings, archives, and the headers of WAV and BMP files. p points at the field's first
// byte; the caller has checked that the whole field lies inside its buffer.
#pragma once

#include <cstdint>

uint16_t ReadLe16(const unsigned char* p);
uint32_t ReadLe32(const unsigned char* p);
uint64_t ReadLe64(const unsigned char* p);
void PutLe16(unsigned char* p, uint16_t v);
void PutLe32(unsigned char* p, uint32_t v);
void PutLe64(unsigned char* p, uint64_t v);
