// The settings of the whole board: every tab's choices, each tab's plain struct of its own
// module, in the order of the tabs. A project file holds one of these; the window shows one.
#pragma once

#include "adc/AdcTab.h"
#include "clock/ClockSettings.h"
#include "dma/Dma.h"
#include "gpio/Gpio.h"
#include "gpio/PinPlan.h"
#include "help/Help.h"
#include "rtc/Rtc.h"
#include "tim/Tim.h"
#include "usart/Usart.h"

#include <array>
#include <cstddef>

// One instance of a peripheral in the board's settings: all its own settings, and whether it
// is in the board (its code in the board's file, its claims in the plan and the checks).
namespace core {
template <class Settings> struct Instance {
    Settings settings;
    bool inBoard = false;
    bool operator==(const Instance &) const = default;
};
}  // namespace core

struct BoardSettings {
    gpio::PinConfig ports;            // "Порты": the pin of the diagram
    gpio::PinPlan pinPlan;            // "Порты": the board's pin plan beside the diagram
    ToolsClock::ClockSettings clock;  // "Тактирование"
    std::array<core::Instance<usart::UsartSettings>, 3> usart;  // "USART": USART1..USART3
    // "DMA1": channels 1 .. 7, each with its request's defaults until it is changed.
    std::array<core::Instance<DMA::DmaOptions>, DMA::kChannelCount> dma = [] {
        std::array<core::Instance<DMA::DmaOptions>, DMA::kChannelCount> channels;
        for (int i = 0; i < DMA::kChannelCount; ++i)
            channels[static_cast<std::size_t>(i)].settings = DMA::ChannelDefaults(i + 1);
        return channels;
    }();
    core::Instance<RTC::RtcSettings> rtc;  // "RTC"
    ADC::AdcSettings adc;             // "ADC1": one instance, each group in the board or out
    ADC::AdcInBoard adcInBoard;       //   of it on its own
    std::array<core::Instance<tim::TimSettings>, tim::kTimers> tim;  // "Таймеры": TIM1..TIM4
    Help::PinoutSettings help;        // "Справка"
    bool operator==(const BoardSettings &) const = default;
};
