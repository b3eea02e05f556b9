/*
 * Supplies an empty Update that ignores both arguments, and a defaulted destructor.
 */
#include "engine/math/geAnim.h"

geAnim::~geAnim() = default;

void geAnim::Update(float, int) {}
