// The processor alone on a flat 64 KB of RAM: registers, interrupt lines and the
// memory around PC all come from the input. Every step must cost between 0 and the
// most one step can cost, and the wait state must stay one of its three values.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cpu/cpu.h"

namespace {

// The costliest step: an IRQ entry from the running state (7 + 12 stacked bytes =
// 19) followed in the same step by the costliest instruction, SWI2 or SWI3 (8 + 12
// = 20). Every other instruction costs less: PSHS/PULS of all registers 5 + 12 = 17,
// RTI with E set 15, CWAI 16, the dearest indexed form (JSR or CMPD [n16,PCR]) 7 + 8
// = 15, LBSR 9. FIRQ's entry (10) sets I, so IRQ cannot follow it in the same step,
// and an entry out of a CWAI wait stacks nothing (7).
constexpr int kMaxStepCycles = 19 + 20;
constexpr int kSteps = 4096;

// Header: A B X Y U S PC DP CC (big-endian words), the wait state, then 32 bits of
// IRQ and 32 of FIRQ line levels, one bit per step in rotation.
constexpr size_t kHeader = 14 + 1 + 4 + 4;

uint8_t memory[65536];

uint8_t flat_read(uint16_t address) { return memory[address]; }
void flat_write(uint16_t address, uint8_t value) { memory[address] = value; }

uint16_t word(const uint8_t *p) { return uint16_t(p[0] << 8 | p[1]); }
uint32_t long_word(const uint8_t *p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < kHeader) return -1;
    cpu.a = data[0];
    cpu.b = data[1];
    cpu.x = word(data + 2);
    cpu.y = word(data + 4);
    cpu.u = word(data + 6);
    cpu.s = word(data + 8);
    cpu.pc = word(data + 10);
    cpu.dp = data[12];
    cpu.cc = data[13];
    cpu_wait = data[14] % 3;
    const uint32_t irq_bits = long_word(data + 15);
    const uint32_t firq_bits = long_word(data + 19);

    // The rest of the input lies from PC on, wrapping at the top; the vectors and
    // whatever it does not reach read as zero.
    std::memset(memory, 0, sizeof memory);
    for (size_t i = kHeader; i < size && i - kHeader < sizeof memory; i++)
        memory[uint16_t(cpu.pc + (i - kHeader))] = data[i];
    bus_read = flat_read;
    bus_write = flat_write;

    for (int step = 0; step < kSteps; step++) {
        const int irq = (irq_bits >> (step & 31)) & 1;
        const int firq = (firq_bits >> (step & 31)) & 1;
        const int cycles = cpu_step(irq, firq);
        if (cycles < 0 || cycles > kMaxStepCycles) {
            std::fprintf(stderr, "cpu fuzz: step %d took %d cycles, the most is %d\n", step, cycles, kMaxStepCycles);
            std::abort();
        }
        if (cpu_wait < 0 || cpu_wait > 2) {
            std::fprintf(stderr, "cpu fuzz: step %d left cpu_wait at %d\n", step, cpu_wait);
            std::abort();
        }
    }
    return 0;
}
