#pragma once
// The demos of the framework's shared dialogs in the test-driver module
// ZevaUiDemo: the hatch pattern dialog (UIDEMOHATCH), a tree grid of the
// drawing's building parts (UIDEMOTREE), the colour converter (UIDEMOCOLOR)
// the options sheet (UIDEMOOPTIONS) and the dynamic preview (UIDEMODYNPREVIEW).

// Opens the hatch pattern dialog on the solid entry and prints the chosen name.
void zevaUiDemoHatch();
// A tree grid whose top level is the classes of the model space's entities and
// whose children are the entities (by handle); prints the rows after expand all.
void zevaUiDemoTree();
// Prints the options sheet's pages and the drawing's unit.
void zevaUiDemoOptions();
// Prints the palette index of the grey (0.5, 0.5, 0.5) and the RGB of index 251.
void zevaUiDemoColor();
// The dynamic preview of the model space's objects in a preview group, turned to
// the standard view of the direction +X; its context menu is opened for the
// user, who saves the picture (command 1031).
void zevaUiDemoDynPreview();
