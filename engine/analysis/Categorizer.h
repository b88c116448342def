// Divides the home folder's part of a scanned tree into plain-language category totals, by names alone.
// Reads the tree only; call it where nothing changes the tree at the same time.
#pragma once

#include <string_view>
#include <unordered_set>
#include <vector>

#include "analysis/Category.h"
#include "FileNode.h"

namespace quarrow::Categorizer {

// Constant sets, built on first use. Names are compared byte for byte; the extension sets are lower case.
using NameSet = std::unordered_set<std::string_view>;
const NameSet& devJunkDirNames();
const NameSet& hiddenToolDirNames();
const NameSet& imageExts();
const NameSet& videoExts();
const NameSet& audioExts();
const NameSet& docExts();

// One total per category above 0, largest first; equal totals keep the categories' order. Visits each node
// of the home folder's subtree at most once and never enters a folder that is counted whole. `trashPath` is
// the path of the user's Trash folder below the home folder (empty when it lies elsewhere): its bytes count
// as the Trash and nowhere else.
std::vector<CategoryTotal> homeTotals(const FileNode& root, std::string_view trashPath = {});

// The category a file's extension gives: photosVideos, music, documents or other.
Category fileCategory(std::string_view name);

// The one category that a direct child of the home folder stands for, by its name. The Trash is not among
// them: it is a folder deeper down, found by its path.
Category displayCategory(std::string_view topLevelName);

}  // namespace quarrow::Categorizer
