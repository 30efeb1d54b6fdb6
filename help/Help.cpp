// The pin tables of each package of both device lines, cell for cell, blanks included.
#include "help/Help.h"

#include <iterator>

namespace Help {

namespace {

// Columns: pin name, level, main function, alternate functions by default, after remap.
const PinRow kPins100[48] = {
    {"Vbat", "", "", "", ""},  // 1
    {"PC13", "", "", "", ""},  // 2
    {"OSC32_IN", "", "PC14", "OSC32_IN", ""},  // 3
    {"OSC32_OUT", "", "PC15", "OSC32_OUT", ""},  // 4
    {"OSC_IN", "", "OSC_IN", "", ""},  // 5
    {"OSC_OUT", "", "OSC_OUT", "", ""},  // 6
    {"NRST", "", "NRST", "", ""},  // 7
    {"Vssa", "", "Vssa", "", ""},  // 8
    {"Vdda", "", "Vdda", "", ""},  // 9
    {"PA0-WKUP", "", "PA0", "USART2_CTS / ADC1_IN0 / TIM2_CH1_ETR / WKUP", ""},  // 10
    {"PA1", "", "PA1", "USART2_RTS / ADC1_IN1 / TIM2_CH2", ""},  // 11
    {"PA2", "", "PA2", "USART2_TX  / ADC1_IN2 / TIM2_CH3     / TIM15_CH1", ""},  // 12
    {"PA3", "", "PA3", "USART2_RX  / ADC1_IN3 / TIM2_CH4     / TIM15_CH2", ""},  // 13
    {"PA4", "", "PA4", "SPI1_NSS   / ADC1_IN4 / USART2_CK    / DAC1_OUT", ""},  // 14
    {"PA5", "", "PA5", "SPI1_SCK   / ADC1_IN5 / DAC2_OUT ", ""},  // 15
    {"PA6", "", "PA6", "SPI1_MISO  / ADC1_IN6 / TIM3_CH1 ", "TIM1_BKIN  / TIM16_CH1"},  // 16
    {"PA7", "", "PA7", "SPI1_MOSI  / ADC1_IN7 / TIM3_CH2 ", "TIM1_CH1N  / TIM17_CH1"},  // 17
    {"PB0", "", "PB0", "             ADC1_IN8 / TIM3_CH3 ", "TIM1_CH2N"},  // 18
    {"PB1", "", "PB1", "             ADC1_IN9 / TIM3_CH4 ", "TIM1_CH3N "},  // 19
    {"PB2", " FT  ", "PB2/BOOT1", "", ""},  // 20
    {"PB10", " FT  ", "PB10", "I2C2_SCL   / USART3_TX ", "TIM2_CH3   / CEC "},  // 21
    {"PB11", " FT  ", "PB11", "I2C2_SDA   / USART3_RX ", "TIM2_CH4  "},  // 22
    {"Vss_1", "", "Vss_1", "", ""},  // 23
    {"Vdd_1", "", "Vdd_1", "", ""},  // 24
    {"PB12", " FT  ", "PB12", "SPI2_NSS   / I2C2_SMBA / TIM1_BKIN   / USART3_CK", ""},  // 25
    {"PB13", " FT  ", "PB13", "SPI2_SCK   / TIM1_CH1N / USART3_CTS", ""},  // 26
    {"PB14", " FT  ", "PB14", "SPI2_MISO  / TIM1_CH2N / USART3_RTS", "TIM15_CH1  "},  // 27
    {"PB15", " FT  ", "PB15", "SPI2_MOSI  / TIM1_CH3N / TIM15_CH1N", "TIM15_CH2  "},  // 28
    {"PA8", " FT  ", "PA8", "USART1_CK  / MCO       / TIM1_CH1", ""},  // 29
    {"PA9", " FT  ", "PA9", "USART1_TX  / TIM1_CH2", "TIM15_BKIN  "},  // 30
    {"PA10", " FT  ", "PA10", "USART1_RX  / TIM1_CH3", "TIM17_BKIN  "},  // 31
    {"PA11", " FT  ", "PA11", "USART1_CTS / TIM1_CH4", ""},  // 32
    {"PA12", " FT  ", "PA12", "USART1_RTS / TIM1_ETR", ""},  // 33
    {"PA13", " FT  ", "JTMS-SWDIO", "", "PA13  "},  // 34
    {"Vss_2", "", "Vss_2", "", ""},  // 35
    {"Vdd_2", "", "Vdd_2", "", ""},  // 36
    {"PA14", " FT  ", "JTCK-SWCLK", "", "PA14  "},  // 37
    {"PA15", " FT  ", "JTDI", "", "TIM2_CH1_ETR/PA15/SPI1_NSS "},  // 38
    {"PB3", " FT  ", "JTDO", "", "TIM2_CH2/PB3/TRACESWO/SPI1_SCK"},  // 39
    {"PB4", " FT  ", "NJTRST", "", "PB4/TIM3_CH1/SPI1_MISO  "},  // 40
    {"PB5", "", "PB5", "I2C1_SMBA / TIM16_BKIN", "TIM3_CH2/SPI1_MOSI  "},  // 41
    {"PB6", " FT  ", "PB6", "I2C1_SCL  / TIM4_CH1   / TIM16_CH1N ", "USART1_TX  "},  // 42
    {"PB7", " FT  ", "PB7", "I2C1_SDA  / TIM17_CH1N / TIM4_CH2 ", "USART1_RX  "},  // 43
    {"BOOT0", "", "BOOT0", "", ""},  // 44
    {"PB8", " FT  ", "PB8", "TIM4_CH3  / TIM16_CH1  / CEC ", "I2C1_SCL  "},  // 45
    {"PB9", " FT  ", "PB9", "TIM4_CH4  / TIM17_CH1   ", "I2C1_SDA "},  // 46
    {"Vss_3", "", "Vss_3", "", ""},  // 47
    {"Vdd_3", "", "Vdd_3", "", ""},  // 48
};

// Cells in which the STM32F103xx table differs from the STM32F100xx one.
struct CellOverride {
    int pin;
    int column;  // 1..5 as in the grid
    const char *text;
};

const CellOverride kDiff103[] = {
    {10, 4, "USART2_CTS / ADC12_IN0 / TIM2_CH1_ETR / WKUP"},
    {11, 4, "USART2_RTS / ADC12_IN1 / TIM2_CH2"},
    {12, 4, "USART2_TX  / ADC12_IN2 / TIM2_CH3  "},
    {13, 4, "USART2_RX  / ADC12_IN3 / TIM2_CH4  "},
    {14, 4, "SPI1_NSS   / ADC12_IN4 / USART2_CK  "},
    {15, 4, "SPI1_SCK   / ADC12_IN5 "},
    {16, 4, "SPI1_MISO  / ADC12_IN6 / TIM3_CH1 "},
    {16, 5, "TIM1_BKIN "},
    {17, 4, "SPI1_MOSI  / ADC12_IN7 / TIM3_CH2 "},
    {17, 5, "TIM1_CH1N "},
    {18, 4, "             ADC12_IN8 / TIM3_CH3 "},
    {19, 4, "             ADC12_IN9 / TIM3_CH4 "},
    {21, 5, "TIM2_CH3  "},
    {27, 5, ""},
    {28, 4, "SPI2_MOSI  / TIM1_CH3N "},
    {28, 5, ""},
    {30, 5, ""},
    {31, 5, ""},
    {32, 4, "USART1_CTS / CANRX / TIM1_CH4 / USBDM"},
    {33, 4, "USART1_RTS / CANTX / TIM1_ETR / USBDP "},
    {34, 4, "PA13  "},
    {34, 5, ""},
    {37, 4, "PA14  "},
    {37, 5, ""},
    {38, 4, "PA15  "},
    {38, 5, "TIM2_CH1_ETR/SPI1_NSS"},
    {39, 4, "PB3/TRACESWO"},
    {39, 5, "TIM2_CH2/SPI1_SCK"},
    {40, 4, "PB4"},
    {40, 5, "TIM3_CH1/SPI1_MISO  "},
    {41, 4, "I2C1_SMBA "},
    {42, 4, "I2C1_SCL  / TIM4_CH1  "},
    {43, 4, "I2C1_SDA  / TIM4_CH2 "},
    {45, 4, "TIM4_CH3 "},
    {45, 5, "I2C1_SCL / CANRX "},
    {46, 4, "TIM4_CH4 "},
    {46, 5, "I2C1_SDA / CANTX "},
};

// A package's table: its pins on STM32F100xx, and the cells STM32F103xx has otherwise.
struct PackageTable {
    const PinRow *pins;
    const CellOverride *diff103;
    std::size_t diffs;
};

PackageTable tableOf(core::Package package)
{
    switch (package) {
    case core::Package::Lqfp48: break;
    }
    return {kPins100, kDiff103, std::size(kDiff103)};
}

}  // namespace

PinGrid PinTable(DeviceLine line, core::Package package)
{
    const PackageTable table = tableOf(package);
    const int pins = core::PackagePins(package);
    PinGrid grid{};  // every cell starts empty, so no cell of the other table stays behind
    grid[0][0] = "Pins";
    grid[0][1] = "Pin name";
    grid[0][2] = "Level";
    grid[0][3] = "Main function";
    grid[0][4] = "          Alternate functions default";
    grid[0][5] = "  Alternate functions remap";
    for (int pin = 1; pin <= pins; ++pin) {
        grid[pin][0] = std::to_string(pin);
        for (int column = 1; column < kGridColumns; ++column)
            grid[pin][column] = table.pins[pin - 1][column - 1];
    }
    if (line == DeviceLine::F103)
        for (std::size_t i = 0; i < table.diffs; ++i)
            grid[table.diff103[i].pin][table.diff103[i].column] = table.diff103[i].text;
    return grid;
}

namespace {

bool hasPart(const std::string &cell, const std::string &part)
{
    std::size_t start = 0;
    while (start <= cell.size()) {
        std::size_t end = cell.find_first_of("-/", start);
        if (end == std::string::npos) end = cell.size();
        std::string piece = cell.substr(start, end - start);
        const std::size_t first = piece.find_first_not_of(' ');
        const std::size_t last = piece.find_last_not_of(' ');
        if (first != std::string::npos && piece.substr(first, last - first + 1) == part) return true;
        start = end + 1;
    }
    return false;
}

// The grid of a package and line, made once.
const PinGrid &gridOf(DeviceLine line, core::Package package)
{
    switch (package) {
    case core::Package::Lqfp48: break;
    }
    static const PinGrid lqfp48[2] = {PinTable(DeviceLine::F100, core::Package::Lqfp48),
                                      PinTable(DeviceLine::F103, core::Package::Lqfp48)};
    return lqfp48[line == DeviceLine::F103 ? 1 : 0];
}

}  // namespace

int PackagePinOf(DeviceLine line, const std::string &signal, core::Package package)
{
    const PinGrid &grid = gridOf(line, package);
    if (signal.empty()) return 0;
    for (int pin = 1; pin <= core::PackagePins(package); ++pin)
        if (hasPart(grid[pin][1], signal) || hasPart(grid[pin][3], signal)) return pin;
    return 0;
}

}  // namespace Help
