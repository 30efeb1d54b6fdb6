// The functions chip_codegen wrote, by case name.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <type_traits>

struct RtcFunctions {
    std::uint8_t (*init)();
    void (*setCounter)(std::uint32_t);
    void (*setAlarm)(std::uint32_t);
    std::uint32_t (*getCounter)();
    std::uint32_t (*getAlarm)();
};

// InitClk returns nothing (HSI) or 0/1 (HSE: 1 when HSE did not start); as a number.
template <class F> int Result(F f)
{
    if constexpr (std::is_void_v<decltype(f())>) {
        f();
        return 0;
    } else {
        return f();
    }
}

const std::map<std::string, std::function<int()>> &GeneratedInitClk();
const std::map<std::string, RtcFunctions> &GeneratedRtc();
const std::map<std::string, void (*)()> &GeneratedAdc();
const std::map<std::string, void (*)()> &GeneratedPlan();

// A regular-group case: its set-up function, ADC1_Read where the code has one, and the
// buffer DMA1 fills.
struct RegularFunctions {
    void (*init)();
    std::uint16_t (*read)();
    volatile std::uint16_t *buffer;
};
const std::map<std::string, RegularFunctions> &GeneratedRegular();

// A case of the DMA1 tab: the channel's set-up, start and state functions or its interrupt
// handler, and the transmit buffer.
struct DmaFunctions {
    void (*init)();
    void (*start)(unsigned int);
    unsigned char (*state)();
    void (*handler)();
    unsigned char *buffer;
};
const std::map<std::string, DmaFunctions> &GeneratedDma();
