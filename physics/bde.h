#pragma once
// The ball physics engine: sixteen independent simulation slots behind a set
// of free functions returning integer result codes (BDE_OK, BDE_FINISHED or
// an error code of bdeRecords.h).
//
// Calling order: set the parameters and the three object lists once per
// table; per simulation bde_set_event_spec, bde_set_stick_spec,
// bde_gen_first_event, then bde_gen_next_events until it returns -1 or an
// error. Parameters and object lists are shared by all slots and change only
// while no simulation runs; each slot is driven by one thread at a time. The
// engine keeps pointers to the caller's core record, materials, objects and
// geometry: they must stay alive while the engine uses them.
#include <cstdint>

#include "physics/bdeRecords.h"

// One-time set-up of the slots; run implicitly by every set or start call.
void bde_init();
// Forgets the parameters, the object lists and every slot's specs and events:
// the engine as before its first call.
void bde_reset();

int32_t bde_set_stick_spec(uint32_t slot, const BDEStickSpec* spec);
int32_t bde_set_event_spec(uint32_t slot, const BDEEventSpec* spec);
int32_t bde_set_parameters(const BDECorePhysics* core);

// Lists of object pointers. The engine writes the derived geometry values
// into the objects' geometry records while validating.
int32_t bde_set_full_objects(int32_t count, BDEObject* const* list);
int32_t bde_set_reduced_objects(int32_t count, BDEObject* const* list);
int32_t bde_set_minimal_objects(int32_t count, BDEObject* const* list);

int32_t bde_gen_first_event(uint32_t slot, int32_t ball_count, const BDEBallInit* balls,
                            const BDEStickVelocity* stick);
int32_t bde_gen_next_events(uint32_t slot);

// Queries.
int32_t bde_get_time(uint32_t slot, double* time);
int32_t bde_get_first_event(uint32_t slot, int32_t ball, BDEEventOut* out);
int32_t bde_get_next_event(uint32_t slot, BDEEventOut* out);
int32_t bde_get_shot_result(uint32_t slot, BDEShotResult* out);
int32_t bde_get_ball_state(uint32_t slot, int32_t ball, double time, BDEBallState* out);
int32_t bde_get_ball_states(uint32_t slot, double time, BDEBallState* out);
int32_t bde_reset_cursors(uint32_t slot, int32_t mode);

// Distance the centre of `ball` can travel along the horizontal direction
// (x, z of `direction`) before it touches an object of the reduced list or
// another ball on the table; 0 when already touching.
int32_t bde_distance_to_contact(int32_t ball, const double direction[3], int32_t count,
                                const BDEBallInit* balls, double* result);

// Writes everything slot's last simulation depended on and produced (stick,
// every ball's events, physics values, touched objects) as text to
// file_name; a file that cannot be created is simply not written. 0.
int32_t bde_dump_events(uint32_t slot, const char* file_name);

// Writes the current table's objects (floor, bed, then the full or reduced
// list) as a ray tracer's scene to file_name, for inspecting the collision
// geometry; a file that cannot be created is simply not written. 0.
int32_t bde_dump_scene(const BDESceneOptions* options, const char* file_name);

// The engine's built-in materials: 0 the ball material, 1 to 3 materials 1
// to 3 of the core record (static storage, so a core record may point at
// them); null for any other number.
BDEMaterial* bde_builtin_material(int which);
