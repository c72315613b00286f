#pragma once
/// \file The enumerations shared by the items of the selection tree.

/// How the style/object branch of a selection tree is meant.
enum JnDbSelectionDataType {
    /// Objects of a given set under their styles; kinds and styles without objects are left out.
    kSelectionObjects = 0,
    /// One style entry per style, as a selection style keeps them.
    kSelectionStyles = 1,
    /// Every object kind and style of the drawing; object entries only when added by hand.
    kSelectionManual = 2
};

/// The refurbishment class of a criterion entry: -1 none (stories and layers), 0 state
/// code 1, 1 state code 0, 2 state code 2, 3 any other state code.
enum JnDbRefurbishClassification {
    kRefurbishNone = -1,
    kRefurbishClass0 = 0,
    kRefurbishClass1 = 1,
    kRefurbishClass2 = 2,
    kRefurbishClass3 = 3
};
