#pragma once
/// \file Indexes of the readers' tag table and the reader states they push.
namespace zgxml {
enum Tag {
    kGUID = 0, kName = 1, kCaption = 3, kCtlgID = 5, kVar = 10, kUnit = 11, kCtlgAssign = 13, kCtlgCode = 14,
    kDin276New = 15, kDin276Old = 16, kItem = 17, kQU = 19, kSTLBBauID = 21, kBasisPrice = 24, kCurrency = 25,
    kCur = 26, kChVIdent = 29, kQtyMathTerm = 33, kSpan = 34, kBTG = 41, kAPR = 42, kCatalogName = 43,
    kOutlTxt = 44, kID = 45, kBSM_ID = 46, kLage_ID = 47, kAPR_ID = 48, kBSM_Caption = 49, kAPR_Caption = 51,
    kString = 57, kBauteil = 58, kIsComplete = 59, kIsValid = 60, kBase64 = 62, kPrjInfo = 63, kBoQCtgy = 64,
    kP = 65, kUP = 67, kCompleteText = 68, kLeistungscodeHbo = 69, kKostengruppeHbo = 70, kLeistungscode = 71,
    kAt = 72, kAg = 73, kStatus = 74
};
enum State {
    kStart = 0, kInVar = 1, kInAssign = 3, kInItem = 4, kInStlb = 5, kInBTG = 8, kInAPR = 9, kInPart = 13,
    kInProject = 14, kInCategory = 15, kInText = 16, kInCode = 17
};
} // namespace zgxml
