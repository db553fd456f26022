// Placeholder until the synthesis lands: replaced by the generated table.
#include "data/noise_table.h"

const uint8_t noise_table[noise_length] = {};
