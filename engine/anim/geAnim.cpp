/*
 * Supplies the base class destructor and an Update that changes nothing.
 */
#include "engine/anim/geAnim.h"

geAnim::~geAnim() = default;

void geAnim::Update(float, int) {}
