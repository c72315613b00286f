#pragma once
// What the benchmarks of the two GAEB writers share: a plain areas service (the writers
// need one to be there) and the wall records of the building-part bill (two plies and one
// window each, every wall of its own size so that none merge).
#include "ZevaBaseDb/ZevaIfAreas.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "kvrx/KvRxDictionary.h"

inline void gaebBenchInstallAreas() {
    static ZevaIfAreas areas;
    if (KvRxDictionary* classes = kvrxClassDictionary())
        if (auto* holder = dynamic_cast<KvRxClass*>(classes->at(L"ZevaDbVarsAreasQuantities")))
            if (holder->queryX(ZevaIfAreas::desc()) == nullptr) (void)holder->addX(ZevaIfAreas::desc(), &areas);
}

inline QzArray<QzQntEntityData> gaebBenchWalls(int n) {
    QzArray<QzQntEntityData> records;
    for (int i = 0; i < n; ++i) {
        QzQntWallData wall;
        wall.mainIds.Add(static_cast<unsigned>(i + 1));
        wall.area = 10.0 + i;
        wall.volume = 2.0 + i * 0.2;
        wall.story = i % 2 == 0 ? L"EG" : L"OG";
        wall.styleName = i % 3 == 0 ? L"Aussenwand" : L"Innenwand";
        for (const double width : {0.24, 0.015}) {
            QzQntWallPlyData ply;
            ply.componentName = width > 0.1 ? L"Mauerwerk" : L"Putz";
            ply.width = width;
            ply.length = 4.0 + i * 0.1;
            ply.height = 2.5;
            ply.area = wall.area;
            ply.volume = wall.area * width;
            wall.plies.Add(ply);
        }
        QzQntSubAreaData part;
        part.setSubEntity(zeva::kSubAreaWall);
        part.setPly(0);
        part.setQuantities(&wall);
        QzQntWindowData window;
        window.mainIds.Add(static_cast<unsigned>(100000 + i));
        window.width = 1.26;
        window.height = 1.51;
        window.plyAreas.Add(1.9);
        window.plyAreas.Add(1.9);
        window.plyVolumes.Add(0.45);
        window.plyVolumes.Add(0.03);
        QzQntSubAreaData filling;
        filling.setSubEntity(zeva::kSubAreaWindow);
        filling.setQuantities(&window);
        QzQntEntityData e;
        e.setType(QzQntEntityType::kWall);
        e.setDescription(L"Wand");
        e.setQuantities(&wall);
        e.addSubArea(part);
        e.addSubArea(filling);
        records.Add(e);
    }
    return records;
}
