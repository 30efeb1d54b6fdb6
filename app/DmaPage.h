// The "DMA1" tab: one channel of the DMA1 controller drawn as the requests it serves, the
// controller with its peripheral and memory sides, and the memory buffer, above the pane
// with its code.
#pragma once

#include "app/Page.h"

#include "dma/Dma.h"

#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QRadioButton;

class DmaPage : public Page {
public:
    DmaPage(TForm1 &form, const char *name);
    // `adcDma` gives channel 1's setting when ADC1's regular group takes its results by
    // DMA: the regular group owns the channel then, and this tab shows its setting.
    void setAdcDma(std::function<std::optional<DMA::DmaOptions>()> adcDma) { adcDma_ = std::move(adcDma); }

    // Shows the requests of the chosen channel, takes the checked one, resets the options
    // the request implies and writes the code (the window's creation handler runs it).
    void SelectDmaRequest();
    // The tab comes to the front: channel 1 shows the regular group's setting as it is now.
    void ShowAdcRequest();

    void store(BoardSettings &board) const override;
    void broughtToFront() override { ShowAdcRequest(); }

private:
    void buildPage() override;
    void setControls(const BoardSettings &board) override;
    void showDerived() override;
    // The captions and which direction takes input, for the request's direction.
    void showDirection(DMA::TransferDirection direction);

    DMA::DmaSettings settings_;
    DMA::RequestButtons requests_;  // what the request buttons show
    void cbb35Change();
    void cbb38Change();
    void FillDmaRequests();
    void ReadDmaRequest();
    void GenerateDmaCode();
    // On channel 1 with ADC1 while the regular group uses DMA: the options are the group's,
    // shown and not editable here.
    void showAdcOwnership();

    std::function<std::optional<DMA::DmaOptions>()> adcDma_;
    bool adcOwned_ = false;
    QLabel *lblDmaAdcOwner = nullptr;

    QWidget *spl1 = nullptr;
    Diagram::ScrollBox *scbDma = nullptr;
    Diagram::Canvas *pnlDmaDiagram = nullptr;
    QPlainTextEdit *mmo5 = nullptr;
    QComboBox *cbb35 = nullptr;            // channel
    // Requests of the channel, rb44 to rb50.
    std::array<QRadioButton *, DMA::kRequestButtonCount> requests{};
    QLabel *lbl123 = nullptr;              // heading of the request box
    QLabel *lbl124 = nullptr;              // heading of the memory box
    QLabel *pnl67 = nullptr;               // memory box, its caption names the buffer
    QComboBox *cbb39 = nullptr;            // buffer size
    QComboBox *cbb37 = nullptr;            // peripheral data size
    QCheckBox *chk33 = nullptr;            // peripheral pointer increment
    QComboBox *cbb38 = nullptr;            // memory data size
    QCheckBox *chk31 = nullptr;            // memory pointer increment
    QRadioButton *rb51 = nullptr, *rb52 = nullptr;  // read from peripheral / from memory
    QComboBox *cbb40 = nullptr;            // channel priority
    QCheckBox *chk32 = nullptr;            // circular mode
    QCheckBox *chk34 = nullptr, *chk35 = nullptr, *chk36 = nullptr;  // half, complete, error
};
