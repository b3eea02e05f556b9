#pragma once
// Everything the table side keeps between calls, in one record with one
// instance: the physical parameters in force, the table model's last build
// and the storage its objects live in, and the two hooks the program installs.
// The engine keeps pointers into it (core record, materials, object lists and
// geometry), so it lives in static storage for the whole run and is rebuilt
// only while no slot simulates. The table being played is g_TableData
// (TableData.h), a record of its own.
#include <cstdint>

#include "physics/bdeRecords.h"
#include "physics/table/TableLog.h"
#include "physics/table/TableModelBuild.h"
#include "physics/table/TablePhysicsData.h"
#include "physics/table/TableSettings.h"

class TableSceneLink;

struct TableState {
  // The physical parameters (TableParameters.cpp): the settings record in
  // force and the engine's current core and cushion records, which the table
  // model hands to the engine and every cushion object points at.
  struct Parameters {
    TableSettings settings;
    BDECorePhysics core;
    BDEMaterial cushion;
  };

  // The table model's own material records (TableModel.cpp), by what they cover.
  struct ModelMaterials {
    BDEMaterial floor, rail, cushionFace, pocketLiner, pocketEdge, poolHoleCone, pocketWall,
        snookerPocketWall, snookerPocketBottom, pocketBottom;
  };

  static constexpr int kMaxFull = 319;
  static constexpr int kMaxReduced = 120;
  static constexpr int kMaxMinimal = 4;

  // The table model's last build (TableModel.cpp): the lists handed to the
  // engine and the values they were built from.
  struct Model {
    TablePhysicsData work{};        // the table-data record after the cushion cut
    tablemodel::Symbols symbols{};  // of the working copy
    int32_t tableType = -1;         // of the last build; -1 before any
    float gravity = 341.33331f;     // radii / s^2, last set in the core record
    float massRatio = 1.0f;         // last set in the core record
    BDEObject* full[kMaxFull]{};
    BDEObject* reduced[kMaxReduced]{};
    BDEObject* minimal[kMaxMinimal]{};
    int32_t fullCount = 0, reducedCount = 0, minimalCount = 0;
    int32_t lastError = 0;              // last non-zero engine answer of the build
    ModelMaterials records{};           // the materials the objects point at ...
    tablemodel::Materials materials{};  // ... and the builders' view of them
  };

  static constexpr int kMaxObjects = 512;
  static constexpr int kMaxClipItems = 4096;
  static constexpr int kMaxClipRecords = 4096;
  static constexpr int kMaxMemberPointers = 128;
  static constexpr int kClipRecordDoubles = 6;

  // Where the builders put objects, geometry and clip lists
  // (TableModelStorage.cpp), emptied at the start of every build. A maker that
  // finds no room marks the overflow and hands out a spare record instead.
  struct Storage {
    BDEObject objects[kMaxObjects]{};
    double geometry[kMaxObjects][BDE_GEOMETRY_DOUBLES]{};
    BDEClipItem clipItems[kMaxClipItems]{};
    double clipRecords[kMaxClipRecords][kClipRecordDoubles]{};
    BDEObject* memberPointers[kMaxMemberPointers]{};
    int objectCount = 0, clipItemCount = 0, clipRecordCount = 0, memberPointerCount = 0;
    bool overflow = false;
    BDEObject spareObject{};
    double spareGeometry[BDE_GEOMETRY_DOUBLES]{};
    BDEClipItem spareItem{};
    double spareRecord[kClipRecordDoubles]{};
    BDEObject* spareMembers[16]{};
  };

  Parameters parameters;
  Model model;
  Storage storage;
  TableLogSink logSink = nullptr;       // where TableLog writes (TableLog.cpp); none: nowhere
  TableSceneLink* sceneLink = nullptr;  // the scene loader (TableSceneLink.cpp); none: defaults

  TableState();
};

// The one instance, made on first use.
TableState& GetTableState();

// Initial contents of the parts, given by the files that own them.
TableState::Parameters InitialTableParameters();
TableState::ModelMaterials InitialTableModelMaterials();
