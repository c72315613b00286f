#pragma once
/// \file The handlers of the drawing-utilities commands, one per command of the table.

namespace zeva::utilui::handlers {
void setLayerZero();
void allLayersOn();
void allLayersOff();
void setLayerCurrent();
void selectedLayersOff();
void freezeSelectedLayers();
void freezeOffLayers();
void changeLayers();
void lockLayer();
void unlockLayer();
void swapLayers();
void layerOffCurrentViewport();
void healLines();
void breakLines();
void trimLines();
void expandLines();
void switchOff();
void switchOn();
void switchAllOn();
void insulation();
void barrier();
void planText();
void modifyPlanTexts();
void symbolLine();
void detailDetach();
void showDetail();
void copyRotate();
void moveRotate();
void importAlienDwg();
void snapshots();
void selectDimensionObjects();
void doubledObjects();
void detachJig();
void conversions();
void dummy();
} // namespace zeva::utilui::handlers
