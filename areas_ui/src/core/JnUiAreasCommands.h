#pragma once
/// \file The handlers of the areas commands (plain functions, no arguments).
namespace zeva::areas::cmd {
void areaGroup();
void areaNetGross();
void areaRoom();
void areaEval();
void areaOptions();
void areaRoomHatch();
void areaFloorHatch();
void areaRoomGroupInfo();
void areaDissection();
void areaManualUpdate();
void areaRoomAssociativity();
void areaVirtualBoundary();
void areaStoryRoom();
void areaRoomAddVertex();
void areaGrv();
void areaGrvMove();
void areaResetLabelGrips();
void areaRoomRenumber();
void areaEvalXml();
void xmlOutput();
void roomGroupHatch();
void areaHbo();
void areaRex();
void areaRsw();
} // namespace zeva::areas::cmd
