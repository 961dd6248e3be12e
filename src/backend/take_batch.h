#pragma once

#include <algorithm>
#include <vector>

namespace NORV::Velkor {

/// Removes and returns the front of a queue: `size` elements, or all that there are. A size below one counts as one, so
/// that a bad remote setting cannot stall the queue.
template <class T>
std::vector<T> TakeBatch(std::vector<T>& queue, int size) {
    const auto end = queue.begin() + std::min<std::ptrdiff_t>(std::max(size, 1), std::ssize(queue));
    std::vector<T> batch(std::make_move_iterator(queue.begin()), std::make_move_iterator(end));
    queue.erase(queue.begin(), end);
    return batch;
}

}  // namespace NORV::Velkor
