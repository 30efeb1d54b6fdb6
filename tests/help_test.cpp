#include "help/Help.h"

#include <gtest/gtest.h>

using Help::DeviceLine;
using Help::PinTable;

TEST(PinTable, HeadingsKeepTheirBlanksAndPinsAreNumberedPlainly)
{
    for (DeviceLine line : {DeviceLine::F100, DeviceLine::F103}) {
        const Help::PinGrid g = PinTable(line);
        EXPECT_EQ(g[0][0], "Pins");
        EXPECT_EQ(g[0][1], "Pin name");
        EXPECT_EQ(g[0][2], "Level");
        EXPECT_EQ(g[0][3], "Main function");
        EXPECT_EQ(g[0][4], "          Alternate functions default");
        EXPECT_EQ(g[0][5], "  Alternate functions remap");
        for (int pin = 1; pin <= 48; ++pin) EXPECT_EQ(g[pin][0], std::to_string(pin));
        // Pins 1 and 2 carry a name and nothing else.
        EXPECT_EQ(g[1][1], "Vbat");
        EXPECT_EQ(g[2][1], "PC13");
        for (int column = 2; column <= 5; ++column) {
            EXPECT_EQ(g[1][column], "");
            EXPECT_EQ(g[2][column], "");
        }
    }
}

TEST(PinTable, CellsOfBothLines)
{
    struct Cell {
        int pin, column;
        const char *f100, *f103;
    };
    const Cell cells[] = {
        {3, 3, "PC14", "PC14"},
        {10, 4, "USART2_CTS / ADC1_IN0 / TIM2_CH1_ETR / WKUP",
         "USART2_CTS / ADC12_IN0 / TIM2_CH1_ETR / WKUP"},
        {12, 4, "USART2_TX  / ADC1_IN2 / TIM2_CH3     / TIM15_CH1",
         "USART2_TX  / ADC12_IN2 / TIM2_CH3  "},
        {16, 5, "TIM1_BKIN  / TIM16_CH1", "TIM1_BKIN "},
        {18, 4, "             ADC1_IN8 / TIM3_CH3 ", "             ADC12_IN8 / TIM3_CH3 "},
        {20, 2, " FT  ", " FT  "},
        {20, 3, "PB2/BOOT1", "PB2/BOOT1"},
        {27, 5, "TIM15_CH1  ", ""},
        {28, 4, "SPI2_MOSI  / TIM1_CH3N / TIM15_CH1N", "SPI2_MOSI  / TIM1_CH3N "},
        {32, 4, "USART1_CTS / TIM1_CH4", "USART1_CTS / CANRX / TIM1_CH4 / USBDM"},
        {34, 3, "JTMS-SWDIO", "JTMS-SWDIO"},
        {34, 4, "", "PA13  "},
        {34, 5, "PA13  ", ""},
        {38, 5, "TIM2_CH1_ETR/PA15/SPI1_NSS ", "TIM2_CH1_ETR/SPI1_NSS"},
        {41, 2, "", ""},
        {46, 4, "TIM4_CH4  / TIM17_CH1   ", "TIM4_CH4 "},
        {46, 5, "I2C1_SDA ", "I2C1_SDA / CANTX "},
        {48, 3, "Vdd_3", "Vdd_3"},
    };
    const Help::PinGrid f100 = PinTable(DeviceLine::F100);
    const Help::PinGrid f103 = PinTable(DeviceLine::F103);
    for (const Cell &c : cells) {
        EXPECT_EQ(f100[c.pin][c.column], c.f100) << "pin " << c.pin << " column " << c.column;
        EXPECT_EQ(f103[c.pin][c.column], c.f103) << "pin " << c.pin << " column " << c.column;
    }
}

TEST(PinTable, LinesDifferOnlyInAlternateFunctions)
{
    const Help::PinGrid f100 = PinTable(DeviceLine::F100);
    const Help::PinGrid f103 = PinTable(DeviceLine::F103);
    int differing = 0;
    for (int pin = 0; pin <= 48; ++pin)
        for (int column = 0; column < Help::kGridColumns; ++column)
            if (f100[pin][column] != f103[pin][column]) {
                EXPECT_GE(column, 4) << "pin " << pin;
                ++differing;
            }
    EXPECT_EQ(differing, 37);
}
