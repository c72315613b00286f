/// \file The hatch pattern dialog: the three pattern families read fresh at
/// every opening, the list and its pages of twenty previews, and the choice.
#include "ZevaBaseUi/QzUiHatchDialog.h"

#include <cmath>

#include "HatchTexts.h"
#include "ZevaBaseUi/QzUiPreviewHatch.h"
#include "ZevaBaseUi/QzUiResources.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "kvcore/KvEdSysVars.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "mfcx/CFile.h"
#include "mfcx/module.h"

namespace {

using zeva::hatch::dbText;
using zeva::hatch::kTextSolid;
using zeva::hatch::kTextSolidDescription;
using zeva::hatch::kTextUserDouble;
using zeva::hatch::kTextUserSingle;

enum : unsigned {
    kTextNoPattern = 10411,
    kTextOpenFailed = 10425,
    kTextFamilyFirst = 10667,
};

CString hatchSysVar(const wchar_t* name) {
    resbuf rb = {};
    CString value;
    if (kvedGetVar(name, &rb) != RTNORM) return value;
    if (rb.restype == RTSTR) {
        value = rb.resval.rstring ? rb.resval.rstring : L"";
        kvutDelString(rb.resval.rstring);
    }
    return value;
}

QzUiHatchDialog::QzHatchDef makeDef(const CString& name, const CString& description, double scale, const CString& path,
                                    bool usable) {
    QzUiHatchDialog::QzHatchDef def;
    def.name = name;
    def.description = description;
    def.previewScale = scale;
    def.filePath = path;
    def.usable = usable;
    return def;
}

} // namespace

BEGIN_MESSAGE_MAP(QzUiHatchDialog, QzUiDialog)
ON_CONTROL_RANGE(BN_CLICKED, QzUiHatchDialog::kFirstPreview, QzUiHatchDialog::kFirstPreview + 19, OnHatch)
ON_CONTROL_RANGE(BN_DOUBLECLICKED, QzUiHatchDialog::kFirstPreview, QzUiHatchDialog::kFirstPreview + 19,
                 OnDoubleclickedHatch)
ON_BN_CLICKED(QzUiHatchDialog::kNextButton, OnButtonNext)
ON_BN_CLICKED(QzUiHatchDialog::kPrevButton, OnButtonPrev)
ON_CONTROL(LBN_SETFOCUS, QzUiHatchDialog::kPatternList, OnSetfocusListHatch)
ON_LBN_SELCHANGE(QzUiHatchDialog::kPatternList, OnSelchangeListHatch)
ON_LBN_DBLCLK(QzUiHatchDialog::kPatternList, OnDblclkListHatch)
ON_CBN_SELCHANGE(QzUiHatchDialog::kTypeCombo, OnSelchangeCombo)
END_MESSAGE_MAP()

QzUiHatchDialog::QzUiHatchDialog(CString& name, CWnd* parent)
    : QzUiDialog(zeva::ui::kResourceModule, kTemplate, parent, 3, false, false, 0, 0, false, kResizeLayout),
      patternName(name) {}

QzUiHatchDialog::~QzUiHatchDialog() {
    for (INT_PTR i = mButtons.GetSize(); i-- > 0;) delete mButtons[i];
    mButtons.RemoveAll();
}

BOOL QzUiHatchDialog::PreTranslateMessage(MSG* msg) {
    if (mToolTip.GetSafeHwnd()) {
        mToolTip.Activate(TRUE);
        mToolTip.RelayEvent(msg);
    }
    return QzUiDialog::PreTranslateMessage(msg);
}

BOOL QzUiHatchDialog::OnInitDialog() {
    QzUiDialog::OnInitDialog();
    EnableSaveRestore(L"General\\Dialog", L"HatchDialog Position");

    // The solid entry's preview scale follows the preview's size in millimetres.
    double solidScale = 0.0;
    if (CWnd* first = GetDlgItem(kFirstPreview)) {
        CRect client;
        first->GetClientRect(&client);
        CDC screen;
        if (screen.CreateCompatibleDC(nullptr)) {
            const int horzRes = screen.GetDeviceCaps(HORZRES), vertRes = screen.GetDeviceCaps(VERTRES);
            if (horzRes > 0 && vertRes > 0) {
                const double widthMm = client.Width() * static_cast<double>(screen.GetDeviceCaps(HORZSIZE)) / horzRes;
                const double heightMm = client.Height() * static_cast<double>(screen.GetDeviceCaps(VERTSIZE)) / vertRes;
                solidScale = (widthMm + heightMm) / 2.0 / 0.625;
            }
        }
    }
    for (auto& list : mLists) list.RemoveAll();
    mLists[predefined].Add(makeDef(dbText(kTextSolid), dbText(kTextSolidDescription), solidScale, CString(), true));
    const CString root = hatchSysVar(L"ROAMABLEROOTPREFIX");
    KvDbDatabase* working = kvdbHostApplicationServices()->workingDatabase();
    const bool metric = !working || working->measurement() != KvDb::kEnglish;
    readPatternFromFile(root, metric ? CString(L"support\\korviso.pat") : CString(L"support\\korv.pat"), predefined);
    // Every piece of the support path, an empty one included (it names the drive's root).
    CString rest = hatchSysVar(L"KORVPREFIX");
    while (!rest.IsEmpty()) {
        const int semicolon = rest.Find(L';');
        const CString piece = semicolon < 0 ? rest : rest.Left(semicolon);
        rest = semicolon < 0 ? CString() : rest.Mid(semicolon + 1);
        readPatternsFromFolder(piece, custom);
    }
    mLists[userDefined].Add(makeDef(dbText(kTextUserSingle), L"User Simple Desc", 10.0, CString(), true));
    mLists[userDefined].Add(makeDef(dbText(kTextUserDouble), L"User Double Desc", 10.0, CString(), true));

    mCombo = static_cast<CComboBox*>(GetDlgItem(kTypeCombo));
    if (!mCombo) return FALSE;
    for (unsigned i = 0; i < 3; ++i) mCombo->AddString(zeva::ui::text(kTextFamilyFirst + i));

    mToolTip.Create(this);
    for (int k = 0; k < kPerPage; ++k) {
        auto* button = new QzUiPreviewHatch(this, static_cast<int>(kFirstPreview) + k, CString(), 0.0, true);
        mButtons.Add(button);
        mToolTip.AddTool(button, L"");
    }
    mToolTip.Activate(TRUE);

    mList = static_cast<CListBox*>(GetDlgItem(kPatternList));
    if (!mList) return FALSE;
    int type = findHatch(patternName);
    if (type < 0) {
        type = predefined;
        patternName = dbText(kTextSolid);
    }
    mCombo->SetCurSel(type);
    setHatchType(static_cast<QzHatchType>(type), true);
    const int found = mList->FindStringExact(-1, patternName);
    mList->SetCurSel(found >= 0 ? found : 0);
    mList->SendMessage(WM_SETFOCUS);
    OnSetfocusListHatch();
    return TRUE;
}

int QzUiHatchDialog::findHatch(const CString& name) const {
    for (int type = 0; type < 3; ++type)
        for (INT_PTR i = 0; i < mLists[type].GetSize(); ++i)
            if (mLists[type][i].name == name) return type;
    return -1;
}

bool QzUiHatchDialog::readPatternsFromFolder(CString folder, QzHatchType type) {
    QzArray<CString> files;
    QzUiUtils::getFilesFromDir(folder + L"\\*.*", CString(L"pat"), files);
    for (INT_PTR i = 0; i < files.GetSize(); ++i) {
        // The standard files are read as the predefined family, never as custom ones.
        if (files[i] == L"korv.pat" || files[i] == L"korviso.pat") continue;
        readPatternFromFile(folder, files[i], type);
    }
    return true;
}

bool QzUiHatchDialog::readPatternFromFile(CString folder, CString fileName, QzHatchType type) {
    if (type < predefined || type > userDefined) return false;
    CString path;
    path.Format(L"%s\\%s", folder.GetString(), fileName.GetString());
    CStdioFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeText, &error)) {
        CString message;
        message.Format(zeva::ui::text(kTextOpenFailed), fileName.GetString(), error.m_cause);
        (void)AfxMessageBox(message.GetString(), MB_OK);
        return false;
    }
    QzArray<CString> group;
    CString line;
    bool headerSeen = false;
    auto flush = [&]() {
        CString name, description;
        double scale = 0.0;
        getPatternSettings(group, name, description, scale, false);
        mLists[type].Add(makeDef(name, description, scale, CString(), true));
        group.RemoveAll();
    };
    try {
        while (file.ReadString(line)) {
            if (line.IsEmpty() || line[0] == L';') continue;
            if (type == predefined && line[0] == L'*') {
                if (headerSeen) flush();
                headerSeen = true;
            }
            group.Add(line);
        }
    } catch (CFileException* e) {
        // What was read stays; the rest of a damaged file is left out.
        e->Delete();
    }
    if (type == predefined) {
        flush();
    } else {
        CString name = fileName.Left(fileName.GetLength() - 4);
        CString description;
        double scale = 0.0;
        const bool usable = getPatternSettings(group, name, description, scale, true);
        mLists[type].Add(makeDef(name, description, scale, path, usable));
    }
    file.Close();
    return true;
}

bool QzUiHatchDialog::getPatternSettings(QzArray<CString> lines, CString& name, CString& description,
                                         double& previewScale, bool matchName) {
    const double kPi = 3.14159265358979323846;
    bool collecting = false;
    int count = 0;
    double values[5] = {0, 0, 0, 0, 0}; // angle, x, y, dx, dy, held across lines
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    double largestX = 0, largestY = 0, rx = 0, ry = 0;
    auto extend = [&](double x, double y) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    };
    for (INT_PTR l = 0; l < lines.GetSize(); ++l) {
        CString line = lines[l];
        if (line.IsEmpty() || line[0] == L';') continue;
        if (line[0] == L'*') {
            const int comma = line.Find(L',');
            CString headName = comma < 0 ? line.Mid(1) : line.Mid(1, comma - 1);
            CString headDescription = comma < 0 ? CString() : line.Mid(comma + 1);
            headName.Trim();
            headDescription.Trim();
            if (!matchName || headName.CompareNoCase(name) == 0) {
                collecting = true;
                description = headDescription;
            }
            name = headName;
            continue;
        }
        if (!collecting) continue;
        // Fields: angle, origin x, y, offsets dx, dy, then dashes.
        std::vector<double> fields;
        int start = 0;
        for (;;) {
            const int comma = line.Find(L',', start);
            const CString field = comma < 0 ? line.Mid(start) : line.Mid(start, comma - start);
            fields.push_back(_wtof(field.GetString()));
            if (comma < 0) break;
            start = comma + 1;
        }
        for (size_t i = 0; i < 5 && i < fields.size(); ++i) values[i] = fields[i];
        double sum = 0, positive = 0, negative = 0;
        bool dotted = false;
        for (size_t i = 5; i < fields.size(); ++i) {
            sum += std::fabs(fields[i]);
            if (fields[i] > 0) positive += fields[i];
            if (fields[i] < 0) negative += fields[i];
            if (fields[i] == 0) dotted = true;
        }
        ++count;
        const double ox = values[1], oy = values[2];
        if (count == 1) {
            minX = maxX = ox;
            minY = maxY = oy;
        }
        extend(ox, oy);
        extend(values[3], values[4]);
        double endX = values[3], endY = values[4];
        if (sum != 0) {
            const double angle = values[0] * kPi / 180.0;
            endX = ox + std::sin(angle) * sum;
            endY = oy + std::cos(angle) * sum;
            // The end point stands in for the offset on the next line.
            values[3] = endX;
            values[4] = endY;
            if (positive == 0) positive = 1;
            if (!dotted && std::fabs(endX) > largestX) {
                largestX = std::fabs(endX);
                rx = std::fabs(negative / positive);
            }
            if (!dotted && std::fabs(endY) > largestY) {
                largestY = std::fabs(endY);
                ry = std::fabs(negative / positive);
            }
            extend(endX, endY);
        }
        if (count == 1) {
            largestX = std::fabs(endX);
            largestY = std::fabs(endY);
        }
    }
    const double extent = std::max(maxX - minX, maxY - minY);
    double r = std::max(rx, ry);
    if (rx != 0 && ry != 0 && std::max(rx / ry, ry / rx) > 5000) r = std::min(rx, ry);
    double f = 0;
    if (r >= 45) f = r / 25;
    else if (r <= 0.1) f = count * 0.08;
    else if (r <= 1) f = count > 8 ? 1 : 0.3;
    else f = count > 14 ? count * 0.035 : count * 0.07;
    previewScale = (1.0 / extent) * f * 115;
    // A pattern whose lines give no extent has no usable scale: drawn without lines.
    if (count == 0 || !(extent > 0) || !std::isfinite(previewScale)) previewScale = 0.0;
    return true;
}

bool QzUiHatchDialog::setHatchType(QzHatchType type, bool force) {
    if ((type == mType && !force) || type < predefined || type > userDefined) return false;
    mPage = 0;
    mHighlighted = 0;
    mType = type;
    if (mList) {
        mList->ResetContent();
        for (INT_PTR i = 0; i < mLists[type].GetSize(); ++i) mList->AddString(mLists[type][i].name);
    }
    updateButtons(0);
    highlight(0);
    return true;
}

void QzUiHatchDialog::highlight(int k) {
    if (k < 0 || k >= mButtons.GetSize()) return;
    mButtons[k]->highlighted = 1;
    mButtons[k]->SendMessage(WM_SETFOCUS);
}

void QzUiHatchDialog::unhighlight(int k) {
    if (k < 0 || k >= mButtons.GetSize()) return;
    mButtons[k]->highlighted = 0;
    mButtons[k]->RedrawWindow();
}

void QzUiHatchDialog::updateButtons(int keepIndex) {
    const QzArray<QzHatchDef>& list = mLists[mType];
    const int count = static_cast<int>(list.GetSize());
    for (int k = 0; k < mButtons.GetSize() && k < kPerPage; ++k) {
        const int i = mPage * kPerPage + k;
        CString name = L"SOLID", description, path;
        double scale = 0.0;
        bool usable = true;
        if (i < count) {
            name = list[i].name;
            description = list[i].description;
            path = list[i].filePath;
            scale = list[i].previewScale;
            usable = list[i].usable;
        }
        CString tip = description;
        if (i < count && mType != predefined && !path.IsEmpty())
            tip.Format(L"%s \n%s", description.GetString(), path.GetString());
        mTipTexts[k] = tip;
        mButtons[k]->setPreviewPattern(name, scale, usable);
        if (mToolTip.GetSafeHwnd()) {
            mToolTip.SetMaxTipWidth(800);
            mToolTip.UpdateTipText(tip, mButtons[k]);
        }
        mButtons[k]->highlighted = 0;
        if (k != keepIndex) mButtons[k]->RedrawWindow();
    }
    if (CWnd* prev = GetDlgItem(kPrevButton)) prev->EnableWindow(mPage * kPerPage != 0);
    if (CWnd* next = GetDlgItem(kNextButton)) next->EnableWindow(mPage * kPerPage + 19 < count - 1);
}

void QzUiHatchDialog::OnButtonNext() {
    ++mPage;
    mHighlighted = 0;
    updateButtons(0);
    if (mList) mList->SetCurSel(mPage * kPerPage);
    highlight(0);
}

void QzUiHatchDialog::OnButtonPrev() {
    if (mPage > 0) --mPage;
    mHighlighted = 0;
    updateButtons(0);
    if (mList) mList->SetCurSel(mPage * kPerPage);
    highlight(0);
}

void QzUiHatchDialog::OnSetfocusListHatch() {
    if (!mList) return;
    const int selection = mList->GetCurSel();
    if (selection < 0) return;
    const int oldPage = mPage;
    while (selection < mPage * kPerPage) --mPage;
    while (selection > mPage * kPerPage + 19) ++mPage;
    int k = selection - mPage * kPerPage;
    if (k < 0 || k > 19) k = 0;
    if (mPage != oldPage) updateButtons(k);
    else unhighlight(mHighlighted);
    highlight(k);
    mHighlighted = k;
}

void QzUiHatchDialog::onHatch(int k) {
    const int i = mPage * kPerPage + k;
    if (i < 0 || i >= mLists[mType].GetSize()) return;
    if (mList) mList->SetCurSel(mList->FindStringExact(-1, mLists[mType][i].name));
    unhighlight(mHighlighted);
    mHighlighted = k > 19 ? 0 : k;
    highlight(mHighlighted);
}

void QzUiHatchDialog::onDoubleclickedHatch(int k) {
    if (mList) mList->SetCurSel(mPage * kPerPage + k);
    if (validateHatch()) QzUiDialog::OnOK();
}

bool QzUiHatchDialog::validateHatch() {
    int index = mList ? mList->GetCurSel() : -1;
    if (index < 0) index = mPage * kPerPage + mHighlighted;
    bool result = false;
    if (index >= 0 && index < mLists[mType].GetSize()) {
        patternName = mLists[mType][index].name;
        result = mLists[mType][index].usable;
    }
    if (!result) (void)AfxMessageBox(zeva::ui::text(kTextNoPattern).GetString(), MB_ICONERROR);
    return result;
}

void QzUiHatchDialog::OnOK() {
    if (validateHatch()) QzUiDialog::OnOK();
}

void QzUiHatchDialog::OnSelchangeCombo() {
    UpdateData(TRUE);
    if (mCombo) setHatchType(static_cast<QzHatchType>(mCombo->GetCurSel()), false);
    UpdateData(FALSE);
}
