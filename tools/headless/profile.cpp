// The cycle profile: every step's cycles charged to the routine of the instruction
// it ran, the routine being the nearest name at or below it that is not a local
// label; in all and per frame.
#include <algorithm>
#include <cinttypes>
#include <map>
#include <vector>

#include "tools/headless/debug_internal.h"

namespace {

struct Routine {
    std::string name;
    uint16_t address;
    int64_t cycles;
    int64_t steps;
};

std::vector<Routine> routines;
std::vector<int32_t> routine_of;                   // by address, -1 until first met
std::vector<std::map<int32_t, int64_t>> by_frame;  // frame - first_frame -> routine -> cycles
// The frame of the first step: a run from a loaded state starts far from frame 0.
int64_t first_frame = -1;

int32_t routine_index(uint16_t pc) {
    int32_t &slot = routine_of[pc];
    if (slot >= 0) return slot;
    std::string name;
    uint16_t address = pc;
    // Local labels (main.loop) are parts of the routine they follow.
    auto it = debug_names.by_address.upper_bound(pc);
    while (it != debug_names.by_address.begin()) {
        --it;
        if ((it->first >> 13) != (pc >> 13) || pc - it->first > DEBUG_NAME_REACH) break;
        if (it->second.find('.') != std::string::npos) continue;
        name = it->second;
        address = it->first;
        break;
    }
    if (name.empty()) {
        // Code with no name below it in its 8 KB block: counted by 256-byte page.
        char page[16];
        address = uint16_t(pc & 0xFF00);
        std::snprintf(page, sizeof page, "page_%04x", address);
        name = page;
    }
    for (size_t i = 0; i < routines.size(); i++)
        if (routines[i].address == address && routines[i].name == name) return slot = int32_t(i);
    routines.push_back({name, address, 0, 0});
    return slot = int32_t(routines.size() - 1);
}

}  // namespace

void profile_start() { routine_of.assign(0x10000, -1); }

void profile_add(uint16_t pc, int64_t cycles, int64_t frame) {
    int32_t r = routine_index(pc);
    routines[r].cycles += cycles;
    routines[r].steps++;
    if (first_frame < 0) first_frame = frame;
    const size_t index = size_t(frame - first_frame);
    if (index >= by_frame.size()) by_frame.resize(index + 1);
    by_frame[index][r] += cycles;
}

bool profile_write(const char *path) {
    FILE *f = std::fopen(path, "w");
    if (!f) {
        std::fprintf(stderr, "quenrix-headless: can't write %s\n", path);
        return false;
    }
    int64_t total = 0, steps = 0;
    for (const Routine &r : routines) total += r.cycles, steps += r.steps;
    const int64_t frames = int64_t(by_frame.size());
    std::vector<int32_t> order(routines.size());
    for (size_t i = 0; i < order.size(); i++) order[i] = int32_t(i);
    auto heavier = [](int32_t a, int32_t b) {
        return routines[a].cycles != routines[b].cycles ? routines[a].cycles > routines[b].cycles
                                                        : routines[a].address < routines[b].address;
    };
    std::sort(order.begin(), order.end(), heavier);

    std::fprintf(f, "cycles %" PRId64 " steps %" PRId64 " frames %" PRId64 "\n\n", total, steps, frames);
    std::fprintf(f, "%12s %8s %12s %10s  %s\n", "cycles", "share", "per frame", "steps", "routine");
    for (int32_t i : order) {
        const Routine &r = routines[i];
        std::fprintf(f, "%12" PRId64 " %7.2f%% %12.1f %10" PRId64 "  %s %04x\n", r.cycles,
                     total ? 100.0 * double(r.cycles) / double(total) : 0.0,
                     frames ? double(r.cycles) / double(frames) : 0.0, r.steps, r.name.c_str(), r.address);
    }
    std::fputs("\nper frame\n", f);
    for (size_t frame = 0; frame < by_frame.size(); frame++) {
        std::vector<std::pair<int32_t, int64_t>> spent(by_frame[frame].begin(), by_frame[frame].end());
        std::sort(spent.begin(), spent.end(), [](const auto &a, const auto &b) {
            return a.second != b.second ? a.second > b.second : routines[a.first].address < routines[b.first].address;
        });
        int64_t sum = 0;
        for (const auto &[r, c] : spent) sum += c;
        std::fprintf(f, "frame %" PRId64 " %" PRId64 ":", first_frame + int64_t(frame), sum);
        for (const auto &[r, c] : spent) std::fprintf(f, " %s %" PRId64, routines[r].name.c_str(), c);
        std::fputc('\n', f);
    }
    bool ok = std::fflush(f) == 0 && !std::ferror(f);
    ok = std::fclose(f) == 0 && ok;
    if (!ok) std::fprintf(stderr, "quenrix-headless: error while writing %s\n", path);
    return ok;
}
