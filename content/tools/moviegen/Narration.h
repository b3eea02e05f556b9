#pragma once
// What the movies say: a lesson video's narration, from its lesson's point
// and what its shot did on the table, and the subtitles of any narration,
// timed over the spoken length.
#include <string>
#include <vector>

#include "LessonShots.h"

namespace moviegen {

// The words of a lesson video: part of parts of the lesson titled title,
// whose point is point, showing film.
std::string LessonNarration(const std::string& title, const std::string& point, int part, int parts,
                            const ShotFilm& film);

struct Cue {
  double from, to;
  std::string text;
};

// The text in subtitles of one or two lines ("\n" between them) of at most
// width characters, shown one after the other from start over seconds, each
// for a share of it by its length.
std::vector<Cue> SubtitleCues(const std::string& text, double start, double seconds, size_t width);

}  // namespace moviegen
