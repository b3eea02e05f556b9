/*
 * Owns one geMeshScene from construction to destruction; Load leaves it untouched.
 */
#include "engine/mesh/geDAEMesh.h"

geDAEMesh::geDAEMesh() : m_scene(new geMeshScene()) {}

geDAEMesh::~geDAEMesh() { delete m_scene; }

int geDAEMesh::Load(const char*, int, int, int) { return 0; }
