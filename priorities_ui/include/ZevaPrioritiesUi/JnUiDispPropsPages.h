#pragma once
/// \file The pages of the display-properties sheets of roofs, roof slabs and mass elements: the
/// cut plane that overrides the display configuration's, and the two height lines.
#include "kvui/HostControls.h"
#include "kvui/QelUiPages.h"

class QelAppMox;
class QzUiTransparentBitmap;

/// The cut plane of roof-slab and extended mass-element plan display properties.
class KV_EXPORT JnUiOtherPage : public QelUiPpObject, public QelUiDynamicControlsManager {
public:
    explicit JnUiOtherPage(QelAppMox* app);
    ~JnUiOtherPage() override;

    bool overrides() const { return mOverride; }
    double height() const { return mHeight; }

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void readFromObject(KvDbObject* object) override;
    /// Writes the override switch and the height shown, in both states of the switch.
    void writeToObject(KvDbObject* object) override;
    BOOL showHelp() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    /// The cut-plane height of the working drawing's current display configuration; false
    /// when there is none to read.
    static bool configurationCutPlane(double& height);

private:
    void enableHeight();
    bool mOverride = false;
    double mHeight = 0.0;
    CKvUiNumericEdit mHeightEdit{CKvUiNumericEdit::kLength};
    QzUiTransparentBitmap* mPicture = nullptr;
};

/// The two height lines and their from-slab switch of roof, roof-slab plan and extended
/// mass-element plan display properties.
class KV_EXPORT JnUiHeightLinesPage : public QelUiPpObject, public QelUiDynamicControlsManager {
public:
    explicit JnUiHeightLinesPage(QelAppMox* app);
    ~JnUiHeightLinesPage() override;

    double first() const { return mFirst; }
    double second() const { return mSecond; }
    bool fromSlab() const { return mFromSlab; }
    /// The picture's bitmap: 1001 while the heights are measured from the slab, 12151 otherwise.
    unsigned int pictureId() const;

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void readFromObject(KvDbObject* object) override;
    void writeToObject(KvDbObject* object) override;
    BOOL showHelp() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void showPicture();
    double mFirst = 0.0;
    double mSecond = 0.0;
    bool mFromSlab = false;
    CKvUiNumericEdit mFirstEdit{CKvUiNumericEdit::kLength};
    CKvUiNumericEdit mSecondEdit{CKvUiNumericEdit::kLength};
    QzUiTransparentBitmap* mPicture = nullptr;
};
