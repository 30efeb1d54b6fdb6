// Writes the timers' code into C files, one translation unit per timer, settings and device
// line (f100_tim1_pwm.c, f103_tim3_encoder.c, ...), for the cross compiler to build against
// the test device header made for that line.
#include "tim/Tim.h"

#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::cerr << "usage: tim_panes FOLDER\n";
        return 2;
    }
    using namespace tim;
    // Every kind of channel, complementary output, break and dead time, centre-aligned, every
    // interrupt; and the encoder with a frozen compare.
    TimSettings busy;
    busy.updateInterrupt = true, busy.counter = CounterMode::Center3, busy.breakInput = true;
    busy.deadTimeNs = "300";
    busy.channels[0].mode = ChannelMode::Pwm1, busy.channels[0].interrupt = true;
    busy.channels[0].complementary = true;
    busy.channels[1].mode = ChannelMode::CaptureNeighbour, busy.channels[1].interrupt = true;
    busy.channels[1].filter = 7;
    busy.channels[2].mode = ChannelMode::Toggle;
    busy.channels[3].mode = ChannelMode::ForcedActive;
    TimSettings encoder;
    encoder.encoder = Encoder::Mode3;
    encoder.channels[0].edge = Edge::Falling;
    encoder.channels[3].mode = ChannelMode::Frozen, encoder.channels[3].interrupt = true;
    for (const bool f103 : {false, true})
        for (int timer = 0; timer < kTimers; ++timer)
            for (const auto &[name, settings] : {std::pair{"pwm", busy}, std::pair{"encoder", encoder}}) {
                TimSettings s = settings;
                s.remap = static_cast<int>(RemapsOf(timer).size()) - 1;  // the last remap the package has
                core::CodeContext context;
                context.line = f103 ? ToolsClock::DeviceLine::F103 : ToolsClock::DeviceLine::F100;
                const std::string file = std::string(argv[1]) + "/" + (f103 ? "f103_" : "f100_") + "tim" +
                                         std::to_string(timer + 1) + "_" + name + ".c";
                std::ofstream out(file);
                out << "#include \"stm32f10x.h\"\n\n";
                for (const std::string &line : TimCode(timer, s, context).pane()) out << line << '\n';
                if (!out) return 1;
            }
    return 0;
}
