// The address decoder: the top three address bits choose ROM, the cartridge or the
// 0xC000 block, where bit 11 selects RAM and bit 12 the VIA.
#include "machine/memory.h"

#include <cstring>

#include "cpu/cpu.h"
#include "machine/beam.h"
#include "machine/psg.h"
#include "machine/scheduler.h"
#include "machine/vector.h"
#include "machine/via.h"

uint8_t system_rom[SYSTEM_ROM_SIZE];
uint8_t cartridge_rom[CARTRIDGE_ROM_SIZE];
uint8_t ram[RAM_SIZE];

constexpr int BLOCK_IO = 6;      // 0xC000-0xDFFF
constexpr int BLOCK_SYSTEM = 7;  // 0xE000-0xFFFF
constexpr uint16_t IO_RAM_SELECT = 0x0800;
constexpr uint16_t IO_VIA_SELECT = 0x1000;
constexpr uint16_t CARTRIDGE_END = 0x7FFF;

uint8_t machine_read(uint16_t address) {
    switch (address >> 13) {
    case BLOCK_SYSTEM: return system_rom[address & 0x1FFF];
    case BLOCK_IO:
        // RAM wins a read where both chips are selected: the VIA sees only writes there.
        if (address & IO_RAM_SELECT) return ram[address & 0x3FF];
        if (address & IO_VIA_SELECT) return via_read(address & 0xF);
        return MACHINE_OPEN_BUS;
    default:
        if (address > CARTRIDGE_END) return MACHINE_OPEN_BUS;
        return cartridge_rom[address];
    }
}

void machine_write(uint16_t address, uint8_t value) {
    if (address >> 13 != BLOCK_IO) return;
    if (address & IO_RAM_SELECT) ram[address & 0x3FF] = value;
    if (address & IO_VIA_SELECT) via_write(address & 0xF, value);
}

// Open bus, as a page the processor may read directly.
static uint8_t machine_open_page[256];

// The decoder above, page by page, for the processor's shortcut: every page that
// reads as ROM, RAM or open bus, and the RAM pages that writes reach alone. The VIA's
// pages and the RAM pages whose writes also reach the VIA go through the hooks, as
// do the ROM pages, whose writes are dropped there.
static void machine_map_pages() {
    std::memset(machine_open_page, MACHINE_OPEN_BUS, sizeof machine_open_page);
    cpu_pages_clear();
    for (int page = 0; page < 256; page++) {
        const uint16_t address = static_cast<uint16_t>(page << 8);
        const uint8_t *read = machine_open_page;
        uint8_t *write = nullptr;
        switch (address >> 13) {
        case BLOCK_SYSTEM: read = system_rom + (address & 0x1FFF); break;
        case BLOCK_IO:
            if (address & IO_RAM_SELECT) {
                read = ram + (address & 0x3FF);
                if (!(address & IO_VIA_SELECT)) write = ram + (address & 0x3FF);
            } else if (address & IO_VIA_SELECT) {
                read = nullptr;
            }
            break;
        default:
            if (address <= CARTRIDGE_END) read = cartridge_rom + address;
            break;
        }
        cpu_pages.read[page] = read;
        cpu_pages.write[page] = write;
    }
    // Within a run of the processor, the only reads through the hooks that the VIA
    // calls pure return the same until the scheduler's limit.
    cpu_pages.pure_loops = 1;
}

static void machine_reset_beam() {
    beam.offset_hold = 0x80;
    beam.dac = 0x80;
    beam.y_hold = 0x80;
    beam.brightness = 0;
    for (uint8_t &axis : joy_axis) axis = 128;
    beam.compare_input = 0x80;
    beam.compare_bit = 0;
    beam.x_rate = 0;
    beam.y_rate = 0;
    beam.x = BEAM_CENTRE_X;
    beam.y = BEAM_CENTRE_Y;
    beam.seg_open = 0;
}

void machine_reset() {
    for (int i = 0; i < RAM_SIZE; i++) ram[i] = static_cast<uint8_t>(i);
    psg_reset();
    via_reset();
    machine_reset_beam();
    // The frame being built is dropped; the hash table's stale indexes are harmless.
    vector_count = 0;
    vector_current = vector_lists[0];
    frame_countdown = FRAME_CYCLES;
    machine_frames = 0;
    bus_read = machine_read;
    bus_write = machine_write;
    machine_map_pages();
    cpu_reset();
}
