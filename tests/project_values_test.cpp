// Values a file may give but no control of the window could hold in that state: each refused
// at reading, at its line, naming its table and key; and the values the window itself writes
// there (a greyed or hidden control keeps its value) read back as written.
#include "project/Project.h"
#include "project/Version.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kHead =
    "format = \"korvel-project\"\nversion = " + std::to_string(project::kFormatVersion) + "\n";

}  // namespace

TEST(ProjectValues, NoControlCouldHoldThem)
{
    struct Case {
        std::string text;  // after the head: the first table is on line 3
        int line;
        std::string says;  // the message, from its start
    };
    const Case cases[] = {
        // DMA1: the request sets the direction; the peripheral's address never increments.
        {"[dma.channel4]\nin_board = true\ndirection = \"from_peripheral\"\n", 5,
         "[dma.channel4] direction: \"from_peripheral\" не подходит: канал 4 обслуживает запрос USART1_TX, "
         "и вкладка «DMA1» оставляет ему только «Чтение из памяти»; допустимо: \"from_memory\""},
        {"[dma.channel7]\ndirection = \"from_peripheral\"\n", 4,
         "[dma.channel7] direction: \"from_peripheral\" не подходит: канал 7 обслуживает запрос USART2_TX"},
        {"[dma.channel5]\ndirection = \"from_memory\"\n", 4,
         "[dma.channel5] direction: \"from_memory\" не подходит: канал 5 обслуживает запрос USART1_RX, "
         "и вкладка «DMA1» оставляет ему только «Чтение из перефирии»; допустимо: \"from_peripheral\""},
        {"[dma.channel1]\ndirection = \"from_memory\"\n", 4,
         "[dma.channel1] direction: \"from_memory\" не подходит: канал 1 обслуживает запрос ADC1"},
        {"[dma.channel2]\nbuffer_size = \"64\"\nperipheral_increment = true\n", 5,
         "[dma.channel2] peripheral_increment: true не подходит: «Инкремент указателя» периферии на вкладке "
         "«DMA1» не включается, адрес регистра данных периферии не меняется; допустимо: false"},
        // RTC: nothing enables «TAMPER», so its signal stays the hidden 1 Hz tick.
        {"[rtc]\ntamper_output_on = true\n", 4,
         "[rtc] tamper_output_on: true не подходит: флажок «TAMPER» на вкладке «RTC» не включается"},
        {"[rtc]\nsource = \"lsi\"\ntamper_output = \"alarm\"\n", 5,
         "[rtc] tamper_output: \"alarm\" не подходит: сигнал выхода TAMPER на вкладке «RTC» не выбирается"},
        {"[rtc]\ntamper_output = \"rtcclk_div64\"\n", 4, "[rtc] tamper_output: \"rtcclk_div64\" не подходит"},
        // ADC1: the comparator's list shows channel numbers 0 to 17 as the injected group's
        // selectors give them, or nothing; the period's field takes up to seven digits.
        {"[adc.comparator]\nchannels = \"single\"\nchannel = \"-1\"\n", 5,
         "[adc.comparator] channel: \"-1\" не подходит: список одного канала оконного компаратора на вкладке "
         "«ADC1» держит только номера каналов от 0 до 17; допустимо: пустая строка или номер канала от 0 до 17"},
        {"[adc.comparator]\nchannel = \"18\"\n", 4, "[adc.comparator] channel: \"18\" не подходит"},
        {"[adc.comparator]\nchannel = \"07\"\n", 4, "[adc.comparator] channel: \"07\" не подходит"},
        {"[adc.comparator]\nchannel = \"+7\"\n", 4, "[adc.comparator] channel: \"+7\" не подходит"},
        {"[adc.comparator]\nchannel = \" 7\"\n", 4, "[adc.comparator] channel: \" 7\" не подходит"},
        {"[adc.comparator]\nchannel = \"7\\t\"\n", 4, "[adc.comparator] channel: \"7\\t\" не подходит"},
        {"[adc.injected]\ntimer_period = \"1,000\"\n", 4,
         "[adc.injected] timer_period: \"1,000\" не подходит: поле «Период запуска АЦП» на вкладке «ADC1» "
         "принимает только цифры, не больше 7; допустимо: пустая строка или до 7 цифр"},
        {"[adc.injected]\ntimer_period = \"12345678\"\n", 4, "[adc.injected] timer_period: \"12345678\" не подходит"},
        {"[adc.injected]\ntimer_period = \"+5\"\n", 4, "[adc.injected] timer_period: \"+5\" не подходит"},
        {"[adc.injected]\ntimer_period = \"٣\"\n", 4, "[adc.injected] timer_period: \"٣\" не подходит"},
        // What the keys' own lists and ranges refuse: channels the selectors do not offer, a
        // remap of an instance that has none.
        {"[adc.injected]\nchannel_2 = 18\n", 4,
         "[adc.injected] channel_2: 18 вне допустимого диапазона; допустимо: целое число от 0 до 17"},
        {"[adc.regular]\nchannel_1 = 12\n", 4, "[adc.regular] channel_1: 12 не входит в список значений"},
        {"[adc.regular]\nchannel_3 = 10\n", 4, "[adc.regular] channel_3: 10 не входит в список значений"},
        {"[usart.usart2]\nremap = true\n", 4, "[usart.usart2] неизвестный ключ remap"},
        {"[usart.usart3]\nremap = false\n", 4, "[usart.usart3] неизвестный ключ remap"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const project::ReadResult read = project::ParseProjectText(kHead + c.text, "v.korvel");
        ASSERT_FALSE(read.ok);
        EXPECT_EQ(read.error.line, c.line);
        EXPECT_EQ(read.error.text().rfind("v.korvel:" + std::to_string(c.line) + ": " + c.says, 0), 0u)
            << read.error.text();
    }

    // Of several, the first by line is told, with the count of the others.
    const project::ReadResult several = project::ParseProjectText(
        kHead + "[dma.channel3]\ndirection = \"from_memory\"\nperipheral_increment = true\n"
                "[rtc]\ntamper_output_on = true\n",
        "v.korvel");
    ASSERT_FALSE(several.ok);
    EXPECT_EQ(several.error.line, 4);
    EXPECT_NE(several.error.message.find("[dma.channel3] direction:"), std::string::npos) << several.error.message;
    EXPECT_NE(several.error.message.find("(и ещё ошибок: 2)"), std::string::npos) << several.error.message;
}

// What the window writes where it leaves no choice, or keeps behind a greyed or hidden
// control, reads back as written.
TEST(ProjectValues, WhatTheWindowWritesReadsBack)
{
    const project::ReadResult read = project::ParseProjectText(
        kHead +
            "[dma.channel1]\ndirection = \"from_peripheral\"\nperipheral_increment = false\n"
            "[dma.channel2]\ndirection = \"from_memory\"\n"
            "[dma.channel6]\ndirection = \"from_peripheral\"\n"
            "[rtc]\ntamper_output_on = false\ntamper_output = \"second\"\n"
            "[adc.injected]\nchannel_1 = 17\nchannel_4 = 16\ntimer_period = \"0000000\"\n"
            "[adc.comparator]\nregular = false\ninjected = false\nchannels = \"single\"\nchannel = \"17\"\n",
        "w.korvel");
    ASSERT_TRUE(read.ok) << read.error.text();
    EXPECT_FALSE(read.settings.dma[0].settings.readFromMemory);
    EXPECT_TRUE(read.settings.dma[1].settings.readFromMemory);
    EXPECT_EQ(read.settings.adc.injected.timerPeriod, "0000000");
    EXPECT_EQ(read.settings.adc.comparator.channelText, "17");
    EXPECT_EQ(read.settings.adc.injected.channel[0], 17);

    // The comparator's list emptied (no group watched), the period's field cleared or full.
    for (const char *text : {"[adc.comparator]\nchannel = \"\"\n", "[adc.comparator]\nchannel = \"0\"\n",
                             "[adc.injected]\ntimer_period = \"\"\n", "[adc.injected]\ntimer_period = \"1000000\"\n"}) {
        const project::ReadResult one = project::ParseProjectText(kHead + text, "w.korvel");
        EXPECT_TRUE(one.ok) << one.error.text();
    }
    // Each value of the window's start, written out, reads back.
    const BoardSettings start;
    const project::ReadResult again = project::ParseProjectText(project::ProjectText(start), "w.korvel");
    ASSERT_TRUE(again.ok) << again.error.text();
    EXPECT_TRUE(again.settings == start);
}
