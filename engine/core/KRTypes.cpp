#include "engine/core/KRTypes.h"
