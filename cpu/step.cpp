// Interrupt entry and the instructions whose work is control flow (SYNC, CWAI,
// RTI, SWI, SWI2, SWI3). The step that samples the interrupt inputs, waits, fetches
// and dispatches is in cpu/opcodes.cpp, next to the opcode map it dispatches to.
#include "cpu/addressing.h"
#include "cpu/alu.h"
#include "cpu/cpu.h"
#include "cpu/fault.h"
#include "cpu/opcodes.h"

// The entire register set, as interrupts and CWAI stack it on S.
constexpr uint8_t STACK_ALL = PSH_PC | PSH_SP | PSH_Y | PSH_X | PSH_DP | PSH_B | PSH_A | PSH_CC;

// Cycles of an interrupt entry besides the bytes it stacks.
constexpr int INTERRUPT_ENTRY_CYCLES = 7;

int cpu_interrupts(int irq, int firq) {
    int cycles = 0;
    // FIRQ is looked at first; entering it masks IRQ, so the IRQ test below then
    // finds the line masked.
    if (firq) {
        if (!cc_get(CC_F)) {
            if (cpu_wait != WAIT_CWAI) {
                cc_set(CC_E, 0);
                push_regs(PSH_PC | PSH_CC, cpu.s, cpu.u, cycles);
            }
            cpu.cc |= CC_I | CC_F;
            cpu.pc = cpu_read16(VEC_FIRQ);
            cpu_wait = WAIT_NONE;
            cycles += INTERRUPT_ENTRY_CYCLES;
        } else if (cpu_wait == WAIT_SYNC) {
            cpu_wait = WAIT_NONE;
        }
    }
    if (irq) {
        if (!cc_get(CC_I)) {
            if (cpu_wait != WAIT_CWAI) {
                cc_set(CC_E, 1);
                push_regs(STACK_ALL, cpu.s, cpu.u, cycles);
            }
            cpu.cc |= CC_I;
            cpu.pc = cpu_read16(VEC_IRQ);
            cpu_wait = WAIT_NONE;
            cycles += INTERRUPT_ENTRY_CYCLES;
        } else if (cpu_wait == WAIT_SYNC) {
            cpu_wait = WAIT_NONE;
        }
    }
    return cycles;
}

void cpu_sync() { cpu_wait = WAIT_SYNC; }

// CWAI stacks at once, so the interrupt that ends the wait only loads its vector.
int cpu_cwai() {
    cpu.cc &= cpu_fetch8();
    cc_set(CC_E, 1);
    const int cycles = push_regs(STACK_ALL, cpu.s, cpu.u);
    cpu_wait = WAIT_CWAI;
    return cycles;
}

// The pulled CC's E bit says how much the entry stacked.
int cpu_rti() {
    const int cycles = pull_regs(PSH_CC, cpu.s, cpu.u);
    return cycles + pull_regs(cc_get(CC_E) ? STACK_ALL & ~PSH_CC : PSH_PC, cpu.s, cpu.u);
}

int cpu_swi(uint16_t vector, int mask_interrupts) {
    cc_set(CC_E, 1);
    const int cycles = push_regs(STACK_ALL, cpu.s, cpu.u);
    if (mask_interrupts) cpu.cc |= CC_I | CC_F;
    cpu.pc = cpu_read16(vector);
    return cycles;
}

void cpu_unknown_opcode(int page, uint8_t opcode) {
    cpu_fault(CPU_FAULT_OPCODE, "unknown page-%d op code: %.2x\n", page, unsigned(opcode));
}
