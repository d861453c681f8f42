#pragma once

#include <string>

namespace plat::ns {

// The user's Pictures directory: XDG_PICTURES_DIR of the user's user-dirs.dirs (in
// $XDG_CONFIG_HOME, else $HOME/.config), else $HOME/Pictures. It is made, with any missing
// parent, when it does not exist yet. Empty on failure (no home directory, a path that is not a
// directory, one that cannot be made), with the reason in `error` when it is given.
std::string picturesDirectory(std::string* error = nullptr);

// The home directory: $HOME when it is an absolute path, else the password database's entry;
// empty when neither gives one.
std::string homeDirectory();

}  // namespace plat::ns
