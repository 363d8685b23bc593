#pragma once

namespace qelpdf {

class TPdfDictionary;

// Appends a page, or a page-tree node, to the numbered page-tree node Node: Kid goes to
// Node's "Kids" as a reference, a node Kid gets "Parent" = Node, and the "Count" of Node and
// of each of its ancestors grows by the leaf pages Kid brings (1 for a page, a node's own
// "Count"). Raises EPdfInvalidOperation "AddPageToTree", changing nothing, when Node or Kid
// is not numbered or Kid is Node or one of its ancestors.
void AddPageToTree(TPdfDictionary& Node, TPdfDictionary& Kid);

} // namespace qelpdf
