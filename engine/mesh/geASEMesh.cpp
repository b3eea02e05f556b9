/*
 * Owns one geMeshScene from construction to destruction; Load leaves it untouched.
 */
#include "engine/mesh/geASEMesh.h"

geASEMesh::geASEMesh() : m_scene(new geMeshScene()) {}

geASEMesh::~geASEMesh() { delete m_scene; }

int geASEMesh::Load(const char*, int, int, int) { return 0; }
