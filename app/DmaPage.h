// The "DMA1" tab: one channel of the DMA1 controller drawn as the requests it serves, the
// controller with its peripheral and memory sides, and the memory buffer, above the pane
// with its code. The tab holds all seven channels; the diagram shows one of them.
#pragma once

#include "app/Page.h"

#include "core/Board.h"
#include "dma/Dma.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

class QAbstractButton;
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

    // Shows the chosen channel: its requests, the direction its request sets, its own
    // settings in the controls, and its code (the window's creation handler runs it).
    void SelectDmaRequest();
    // The tab comes to the front: channel 1 shows the regular group's setting as it is now.
    void ShowAdcRequest();

    void store(BoardSettings &board) const override;
    void broughtToFront() override { ShowAdcRequest(); }
    // A verdict of the board's check brought to the front (app/BoardCheckView.cpp).
    void showInstance(int instance) override;
    void focusSetting(const std::string &key) override;

private:
    using Channels = std::array<core::Instance<DMA::DmaOptions>, DMA::kChannelCount>;

    void buildPage() override;
    void setControls(const BoardSettings &board) override;
    void showDerived() override;
    // The captions and which direction takes input, for the request's direction.
    void showDirection(DMA::TransferDirection direction);

    // The shown channel (1 .. 7) and its settings.
    int channel() const { return shown_ + 1; }
    core::Instance<DMA::DmaOptions> &shown() { return channels_[static_cast<std::size_t>(shown_)]; }
    DMA::DmaOptions &options() { return shown().settings; }
    // What the shown channel transfers with: its own options, or the regular group's setting
    // while the group owns channel 1.
    DMA::DmaOptions effective();
    // Controls bound to a field of the shown channel's options (or its place in the board):
    // each change of the control writes the field of whichever channel is shown.
    void follow(QAbstractButton *box, bool DMA::DmaOptions::*field);
    void follow(QComboBox *combo, int DMA::DmaOptions::*field);
    void followText(QComboBox *combo, std::string DMA::DmaOptions::*field);
    // The controls set to `o` with no handler and no binding running.
    void showOptions(const DMA::DmaOptions &o);

    Channels channels_ = BoardSettings{}.dma;  // channels 1 .. 7, as the board holds them
    int shown_ = 3;      // cbb35: 0 = channel 1
    std::string request_;           // the request of the checked button
    DMA::RequestButtons requests_;  // what the request buttons show
    void cbb35Change();
    void cbb38Change();
    void FillDmaRequests();
    void ReadDmaRequest();
    void GenerateDmaCode();
    // On channel 1 with ADC1 while the regular group uses DMA: the options are the group's,
    // shown and not editable here; the channel's own stay as they are.
    void showAdcOwnership();

    std::function<std::optional<DMA::DmaOptions>()> adcDma_;
    bool adcOwned_ = false;
    QLabel *lblDmaAdcOwner = nullptr;

    QWidget *spl1 = nullptr;
    Diagram::ScrollBox *scbDma = nullptr;
    Diagram::Canvas *pnlDmaDiagram = nullptr;
    QPlainTextEdit *mmo5 = nullptr;
    QComboBox *cbb35 = nullptr;            // channel
    QCheckBox *chkBoardDma = nullptr;      // the shown channel in the board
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
