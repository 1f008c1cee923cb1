// The house's models, one builder function each. Sizes are a real house's: a table top at
// 0.75 m, a seat at 0.45 m, a counter at 0.9 m, doors of 0.9 by 2.3 m.

#include "tools/content/Furniture.h"

#include "tools/content/Determinism.h"

#include <functional>

namespace tools {

namespace {

// Builds the furniture, fittings and small props of a house as coloured, textured models with
// collision boxes, and hands them out as .glb files or by name. Each builder registers its
// materials and nodes first, because the parts added afterwards refer to them by index, and fills
// in its colliders, where it has some, after its parts. houseModels() runs the builders once and
// keeps the results; the lookup and the file export both read that shared list. Lengths are in
// metres with y up, and a piece that stands on the floor has its underside at y = 0.
const char* const kWood = "../textures/wood.png";
const char* const kFabric = "../textures/fabric.png";
const char* const kPlanks = "../textures/planks.png";

ModelMaterialSettings tex(const char* name, const char* texture, double r, double g, double b, double repeat = 0.5) {
    ModelMaterialSettings m;
    m.name = name;
    m.texture = texture;
    m.r = r, m.g = g, m.b = b;
    m.metresPerRepeat = repeat;
    return m;
}
// Goes through tex(), so a change to its defaults also reaches metal() and glow(), which start
// from this one.
ModelMaterialSettings plain(const char* name, double r, double g, double b) { return tex(name, "", r, g, b); }
ModelMaterialSettings metal(const char* name, double r, double g, double b) {
    ModelMaterialSettings m = plain(name, r, g, b);
    m.metallic = 1;
    return m;
}
// The same three numbers go into both colour sets, so a lamp shade or window pane keeps one hue
// whether it is lit or shining by itself.
ModelMaterialSettings glow(const char* name, double r, double g, double b) {
    ModelMaterialSettings m = plain(name, r, g, b);
    m.er = r, m.eg = g, m.eb = b;
    return m;
}

// The collider of most pieces: the box around everything.
ColliderBox bounds(const ModelBuilder& b) {
    // Call this after the last part has been added, since a part that comes later is not in the
    // box. The result is centre and full size, not half size: a table of 1.6 by 0.9 by 0.75 m
    // spans y 0 to 0.75 and gives centre (0, 0.375, 0) and size (1.6, 0.75, 0.9).
    const P3 lo = b.boundsMin(), hi = b.boundsMax();
    return {(lo + hi) * 0.5, hi - lo};
}

// Four legs of a rectangular piece, inset from the corners.
void legs(ModelBuilder& b, int node, int mat, double halfX, double halfZ, double height, double thick) {
    // halfX and halfZ run from the middle of the piece to the centre line of a leg, so callers
    // take the inset off first. Centring each leg at height / 2 puts its foot on y = 0 and its top
    // at `height`, which callers match to the underside of what rests on it.
    for (int sx : {-1, 1})
        for (int sz : {-1, 1}) b.box(node, mat, {sx * halfX, height / 2, sz * halfZ}, {thick, height, thick});
}

HouseModel table(const char* name, double w, double d, double h, double r, double g, double bl) {
    HouseModel m{name, {}, {}};
    // b is a reference into m, so what is added through it lands in the model that is returned.
    // The other builders follow the same pattern.
    ModelBuilder& b = m.model;
    const int wood = b.material(tex("Wood", kWood, r, g, bl));
    const int root = b.node(name);
    const int top = b.node("Top", root), frame = b.node("Frame", root);
    // The top fills h - 0.05 to h and the legs are h - 0.05 high, so they meet without
    // overlapping. With h = 0.75 the legs end at 0.70. Changing the thickness of the top means
    // changing the leg height with it.
    b.box(top, wood, {0, h - 0.025, 0}, {w, 0.05, d});
    legs(b, frame, wood, w / 2 - 0.08, d / 2 - 0.08, h - 0.05, 0.07);
    // The rails are 0.2 shorter than the table while the legs' inner faces stand 0.115 in from
    // each edge, so each rail end runs 0.015 into a leg and no gap shows, whatever w and d are.
    // Their upper edge, h - 0.06, stays 1 cm below the top.
    b.box(frame, wood, {0, h - 0.1, d / 2 - 0.08}, {w - 0.2, 0.08, 0.03});
    b.box(frame, wood, {0, h - 0.1, -(d / 2 - 0.08)}, {w - 0.2, 0.08, 0.03});
    b.box(frame, wood, {w / 2 - 0.08, h - 0.1, 0}, {0.03, 0.08, d - 0.2});
    b.box(frame, wood, {-(w / 2 - 0.08), h - 0.1, 0}, {0.03, 0.08, d - 0.2});
    m.colliders = {bounds(b)};
    return m;
}

HouseModel chair() {
    HouseModel m{"chair", {}, {}};
    ModelBuilder& b = m.model;
    const int wood = b.material(tex("Wood", kWood, 0.45, 0.3, 0.18));
    const int root = b.node("Chair");
    const int seat = b.node("Seat", root), back = b.node("Back", root);
    b.box(seat, wood, {0, 0.45, 0}, {0.45, 0.04, 0.45});
    legs(b, seat, wood, 0.19, 0.19, 0.43, 0.04);
    // The posts start at y = 0.45, inside the seat board (0.43 to 0.47), and end at 0.95. The
    // slats below are 0.36 wide against 0.34 between the posts, so each end sinks 1 cm into the
    // wood.
    for (int sx : {-1, 1}) b.box(back, wood, {sx * 0.19, 0.7, -0.2}, {0.04, 0.5, 0.04});
    for (double y : {0.62, 0.76, 0.9}) b.box(back, wood, {0, y, -0.2}, {0.36, 0.06, 0.02});
    // One box up to the top of the back, 0.95 m, so the empty space above the seat blocks as well.
    m.colliders = {bounds(b)};
    return m;
}

HouseModel bed(const char* name, double w, double r, double g, double bl) {
    HouseModel m{name, {}, {}};
    ModelBuilder& b = m.model;
    const int wood = b.material(tex("Wood", kWood, 0.35, 0.22, 0.13));
    const int sheet = b.material(tex("Sheet", kFabric, 0.75, 0.72, 0.66, 0.3));
    const int blanket = b.material(tex("Blanket", kFabric, r, g, bl, 0.3));
    const int root = b.node(name);
    const int frame = b.node("Frame", root), bedding = b.node("Bedding", root);
    // The layers stack by height: legs to 0.16, frame to 0.38, mattress to 0.58. A change to one
    // height has to be carried on to those above it.
    b.box(frame, wood, {0, 0.27, 0}, {w, 0.22, 2.1});
    legs(b, frame, wood, w / 2 - 0.05, 1.0, 0.16, 0.08);
    // The head of the bed is toward -z, with a board 1.2 m high against 0.7 m at the foot; the
    // pillows lie at that same end.
    b.box(frame, wood, {0, 0.6, -1.03}, {w, 1.2, 0.07});
    b.box(frame, wood, {0, 0.35, 1.03}, {w, 0.7, 0.06});
    b.box(bedding, sheet, {0, 0.48, 0}, {w - 0.1, 0.2, 1.96});
    // The blanket is 0.06 wider than the mattress, so it hangs 3 cm over each side, and its
    // underside lies 1 cm within the mattress, which keeps the two faces from coinciding. It ends
    // at z = -0.38, short of the pillows, which begin at -0.575.
    b.box(bedding, blanket, {0, 0.6, 0.3}, {w - 0.04, 0.06, 1.36});
    // A bed wider than 1.2 m gets two pillows, a narrower one a single pillow in the middle, made
    // on the s = -1 pass. For w = 1.5 they are 0.63 wide at x = -0.375 and 0.375; for w = 1.0 the
    // one pillow is 0.7 wide at x = 0.
    for (int s : {-1, 1})
        if (w > 1.2 || s < 0) b.box(bedding, sheet, {w > 1.2 ? s * w / 4 : 0, 0.64, -0.75}, {w > 1.2 ? w / 2 - 0.12 : w - 0.3, 0.12, 0.35});
    m.colliders = {bounds(b)};
    return m;
}

HouseModel nightstand() {
    HouseModel m{"nightstand", {}, {}};
    ModelBuilder& b = m.model;
    const int wood = b.material(tex("Wood", kWood, 0.4, 0.26, 0.15));
    const int brass = b.material(metal("Brass", 0.8, 0.62, 0.3));
    const int root = b.node("Nightstand");
    b.box(root, wood, {0, 0.33, 0}, {0.45, 0.5, 0.4});
    b.box(root, wood, {0, 0.6, 0}, {0.5, 0.04, 0.44});
    legs(b, root, wood, 0.19, 0.16, 0.08, 0.04);
    b.box(root, wood, {0, 0.45, 0.205}, {0.4, 0.16, 0.01});
    // The handle rests on the drawer front, which ends at z = 0.21, and reaches 0.23. As the top
    // ends at -0.22 behind, the collider comes out 0.45 deep and centred at z = 0.005 rather than
    // 0.
    b.box(root, brass, {0, 0.45, 0.22}, {0.08, 0.02, 0.02});
    m.colliders = {bounds(b)};
    return m;
}

HouseModel dresser() {
    HouseModel m{"dresser", {}, {}};
    ModelBuilder& b = m.model;
    const int wood = b.material(tex("Wood", kWood, 0.42, 0.28, 0.16));
    const int front = b.material(tex("Front", kWood, 0.5, 0.34, 0.2));
    const int brass = b.material(metal("Brass", 0.8, 0.62, 0.3));
    const int root = b.node("Dresser");
    const int drawers = b.node("Drawers", root);
    b.box(root, wood, {0, 0.45, 0}, {1.1, 0.8, 0.5});
    b.box(root, wood, {0, 0.87, 0}, {1.16, 0.04, 0.54});
    legs(b, root, wood, 0.5, 0.2, 0.05, 0.06);
    for (int row = 0; row < 3; ++row) {
        // Row centres are 0.2, 0.45 and 0.7. Fronts 0.22 high on a pitch of 0.25 leave a 3 cm
        // strip of the body showing between them, and the stack from 0.09 to 0.81 stays within the
        // body, 0.05 to 0.85.
        const double y = 0.2 + row * 0.25;
        b.box(drawers, front, {0, y, 0.255}, {1.02, 0.22, 0.01});
        for (int s : {-1, 1}) b.box(drawers, brass, {s * 0.28, y, 0.27}, {0.1, 0.02, 0.02});
    }
    m.colliders = {bounds(b)};
    return m;
}

HouseModel wardrobe() {
    HouseModel m{"wardrobe", {}, {}};
    ModelBuilder& b = m.model;
    const int wood = b.material(tex("Wood", kWood, 0.32, 0.2, 0.11));
    const int door = b.material(tex("Door", kWood, 0.4, 0.26, 0.15));
    const int brass = b.material(metal("Brass", 0.8, 0.62, 0.3));
    const int root = b.node("Wardrobe");
    const int body = b.node("Body", root);
    b.box(body, wood, {0, 1.0, 0}, {1.2, 1.9, 0.6});
    b.box(body, wood, {0, 1.98, 0}, {1.28, 0.06, 0.66});
    // The legs are 0.06 high while the body begins at 0.05, so they reach 1 cm into it.
    legs(b, body, wood, 0.54, 0.24, 0.06, 0.08);
    for (int s : {-1, 1}) {
        // The parts of a door are given relative to its own node, which sits at the middle of the
        // leaf. Leaves 0.58 wide around x = -0.3 and 0.3 leave a 2 cm slit between them.
        const int leaf = b.node(s < 0 ? "LeftDoor" : "RightDoor", root, {s * 0.3, 0, 0.305});
        b.box(leaf, door, {0, 1.0, 0}, {0.58, 1.8, 0.02});
        // The minus sign puts each handle on the side of the leaf nearest the slit: for the right
        // door 0.3 - 0.24 gives x = 0.06, for the left one -0.06.
        b.box(leaf, brass, {-s * 0.24, 1.05, 0.02}, {0.02, 0.16, 0.02});
    }
    m.colliders = {bounds(b)};
    return m;
}

// A bookcase whose middle shelf is half bare: the right half holds room for a thing put down.
HouseModel bookshelf() {
    HouseModel m{"bookshelf", {}, {}};
    ModelBuilder& b = m.model;
    const int wood = b.material(tex("Wood", kWood, 0.34, 0.22, 0.12));
    // The array holds material indices. Its length must agree with the rng.below(4) that picks
    // from it below.
    const int covers[4] = {b.material(tex("RedCloth", kFabric, 0.45, 0.1, 0.08, 0.2)),
                           b.material(tex("GreenCloth", kFabric, 0.12, 0.3, 0.16, 0.2)),
                           b.material(tex("BlueCloth", kFabric, 0.12, 0.16, 0.38, 0.2)),
                           b.material(tex("Leather", kFabric, 0.42, 0.3, 0.16, 0.2))};
    const int root = b.node("Bookshelf");
    const int frame = b.node("Frame", root), books = b.node("Books", root);
    // The sides have their inner faces at x = -0.47 and 0.47, so the boards and the back, 0.94
    // wide, fit exactly between them.
    for (int s : {-1, 1}) b.box(frame, wood, {s * 0.485, 0.9, 0}, {0.03, 1.8, 0.35});
    b.box(frame, wood, {0, 0.9, -0.165}, {0.94, 1.8, 0.02});
    // Heights of the board centres. Five boards make four rows; the last one closes the top and
    // carries no books. The narrowest clear height is 0.39 m, which the tallest book, under 0.36
    // m, fits into.
    const double shelves[] = {0.05, 0.47, 0.89, 1.31, 1.77};
    for (double y : shelves) b.box(frame, wood, {0, y, 0.005}, {0.94, 0.03, 0.33});
    // A fixed seed gives the same books in each run. The draws form one sequence across the
    // shelves, so an added, dropped or reordered draw changes the books that come after it.
    Prng rng(7);
    for (int s = 0; s < 4; ++s) {
        const double base = shelves[s] + 0.015;
        // Index 2 is the board at 0.89. Its row stops at x = 0 and leaves the half toward +x bare;
        // the other rows run on to 0.45.
        const double end = s == 2 ? 0.0 : 0.45;
        for (double x = -0.45; x < end;) {
            const double w = rng.range(0.025, 0.06), h = rng.range(0.24, 0.36), d = rng.range(0.2, 0.27);
            // The first book that would pass the end closes the row, even if a thinner one might
            // still fit. Its three numbers have been drawn by then, so the next shelf carries on
            // from a later point in the sequence.
            if (x + w > end) break;
            b.box(books, covers[rng.below(4)], {x + w / 2, base + h / 2, 0.02}, {w, h, d});
            // The 4 mm gap keeps neighbouring covers from sharing a face. As a book is at least
            // 0.025 wide, x grows on each pass and the loop ends.
            x += w + 0.004;
        }
    }
    // The back and the sides; the front of the shelves stays out so that what lies on them
    // can be looked at and taken.
    m.colliders = {{{0, 0.9, -0.07}, {1.0, 1.8, 0.21}}};
    return m;
}

HouseModel wallShelf() {
    HouseModel m{"wall_shelf", {}, {}};
    ModelBuilder& b = m.model;
    const int wood = b.material(tex("Wood", kWood, 0.5, 0.36, 0.22));
    const int jar = b.material(plain("Jar", 0.3, 0.35, 0.3));
    const int root = b.node("WallShelf");
    // The board hangs at 1.2 m within the model itself, so the origin is at floor level below it.
    // Its top face, 1.215, is where the jars start, and the brackets end at its underside, 1.185.
    b.box(root, wood, {0, 1.2, 0}, {1.0, 0.03, 0.26});
    for (int s : {-1, 1}) b.box(root, wood, {s * 0.4, 1.1, -0.1}, {0.03, 0.17, 0.06});
    b.cylinder(root, jar, {-0.35, 1.215, 0}, 0.05, 0.14, 8);
    b.cylinder(root, jar, {-0.22, 1.215, 0.02}, 0.04, 0.1, 8);
    // Just the board blocks; the jars and brackets stay outside the collider.
    m.colliders = {{{0, 1.2, 0}, {1.0, 0.03, 0.26}}};
    return m;
}

HouseModel sofa(const char* name, double w, double r, double g, double bl) {
    HouseModel m{name, {}, {}};
    ModelBuilder& b = m.model;
    const int cloth = b.material(tex("Cloth", kFabric, r, g, bl, 0.3));
    const int wood = b.material(tex("Wood", kWood, 0.25, 0.15, 0.08));
    const int root = b.node(name);
    const int frame = b.node("Frame", root), cushions = b.node("Cushions", root);
    b.box(frame, cloth, {0, 0.22, 0}, {w, 0.26, 0.9});
    // The backrest begins at 0.33, 2 cm inside the base that ends at 0.35, and so do the arms, so
    // no seam opens between them.
    b.box(frame, cloth, {0, 0.58, -0.34}, {w, 0.5, 0.22});
    for (int s : {-1, 1}) b.box(frame, cloth, {s * (w / 2 - 0.09), 0.47, 0.02}, {0.18, 0.28, 0.86});
    legs(b, frame, wood, w / 2 - 0.08, 0.36, 0.09, 0.06);
    // The armchair comes from this same function, with a width below the 1.2 limit and so one
    // cushion.
    const int seats = w > 1.2 ? 2 : 1;
    // Each arm is 0.18 wide, so 0.36 comes off the width. A 2.0 m sofa has 1.64 left: two shares
    // of 0.82 with centres at x = -0.41 and 0.41, each cushion 0.80 wide for a visible seam. An
    // armchair of 0.95 has 0.59 and one cushion of 0.57.
    const double inner = w - 0.36;
    for (int i = 0; i < seats; ++i) {
        const double cw = inner / seats;
        b.box(cushions, cloth, {-inner / 2 + cw * (i + 0.5), 0.42, 0.08}, {cw - 0.02, 0.14, 0.66});
    }
    m.colliders = {bounds(b)};
    return m;
}

HouseModel counter() {
    HouseModel m{"counter", {}, {}};
    ModelBuilder& b = m.model;
    const int body = b.material(tex("Cupboard", kWood, 0.55, 0.55, 0.45));
    const int top = b.material(plain("Worktop", 0.35, 0.34, 0.32));
    const int metalM = b.material(metal("Handle", 0.7, 0.7, 0.68));
    const int board = b.material(tex("Board", kWood, 0.6, 0.45, 0.28));
    const int crock = b.material(plain("Crock", 0.6, 0.56, 0.5));
    const int root = b.node("Counter");
    const int cupboards = b.node("Cupboards", root), clutter = b.node("Clutter", root);
    b.box(cupboards, body, {0, 0.46, -0.02}, {2.0, 0.84, 0.56});
    b.box(cupboards, body, {0, 0.05, 0.25}, {2.0, 0.1, 0.02});
    for (int i = 0; i < 3; ++i) {
        // Door centres at -0.66, 0 and 0.66; doors 0.62 wide leave 4 cm between them. The handles
        // reach z = 0.29 and stay under the worktop, whose edge is at 0.31.
        const double x = -0.66 + i * 0.66;
        b.box(cupboards, body, {x, 0.5, 0.265}, {0.62, 0.66, 0.01});
        b.box(cupboards, metalM, {x + 0.22, 0.72, 0.28}, {0.02, 0.12, 0.02});
    }
    b.box(cupboards, top, {0, 0.9, 0}, {2.04, 0.04, 0.62});
    b.box(clutter, board, {-0.55, 0.93, 0.02}, {0.4, 0.02, 0.28});
    b.cylinder(clutter, crock, {0.75, 0.92, -0.15}, 0.07, 0.2, 10);
    b.cylinder(clutter, crock, {0.58, 0.92, -0.18}, 0.05, 0.14, 10);
    // Ends at 0.92, the top face of the worktop. bounds() would take in the board and the crocks
    // and raise the collider to 1.12.
    m.colliders = {{{0, 0.46, 0}, {2.04, 0.92, 0.62}}};
    return m;
}

HouseModel stove() {
    HouseModel m{"stove", {}, {}};
    ModelBuilder& b = m.model;
    const int enamel = b.material(plain("Enamel", 0.78, 0.76, 0.7));
    const int black = b.material(plain("Iron", 0.06, 0.06, 0.06));
    const int steel = b.material(metal("Steel", 0.6, 0.6, 0.62));
    const int root = b.node("Stove");
    const int body = b.node("Body", root), hob = b.node("Hob", root);
    b.box(body, enamel, {0, 0.44, 0}, {0.6, 0.86, 0.6});
    // The dark panel is centred at z = 0.302, so it is partly sunk in the body and stands 7 mm out
    // from the front at 0.3. With its face level with the body the two would flicker.
    b.box(body, black, {0, 0.38, 0.302}, {0.48, 0.38, 0.01});
    b.cylinderX(body, steel, {0, 0.64, 0.33}, 0.012, 0.44, 6);
    b.box(body, enamel, {0, 0.98, -0.28}, {0.6, 0.2, 0.04});
    b.box(hob, black, {0, 0.88, 0}, {0.58, 0.02, 0.58});
    for (int sx : {-1, 1})
        for (int sz : {-1, 1}) b.cylinder(hob, black, {sx * 0.14, 0.89, sz * 0.14}, 0.08, 0.015, 10);
    // The knobs are centred on the front face, z = 0.3, so half of each shows. They stand 0.12
    // apart, from x = -0.18 to 0.18.
    for (int i = 0; i < 4; ++i) b.cylinder(body, black, {-0.18 + i * 0.12, 0.8, 0.3}, 0.02, 0.02, 6);
    // The pot stands on one of the four rings: same x and z, and its base at 0.905 is the top of a
    // ring, 0.89 + 0.015. Moving the rings means moving the pot.
    b.cylinder(hob, steel, {0.14, 0.905, 0.14}, 0.11, 0.13, 12);
    m.colliders = {bounds(b)};
    return m;
}

HouseModel fridge() {
    HouseModel m{"fridge", {}, {}};
    ModelBuilder& b = m.model;
    const int enamel = b.material(plain("Enamel", 0.72, 0.72, 0.68));
    const int steel = b.material(metal("Steel", 0.6, 0.6, 0.62));
    const int root = b.node("Fridge");
    b.box(root, enamel, {0, 0.9, 0}, {0.7, 1.8, 0.65});
    // Two door slabs, 0.92 to 1.78 and 0.02 to 0.88, leave a 4 cm line between them. Their backs
    // lie 5 mm inside the body, whose front is at 0.325.
    b.box(root, enamel, {0, 1.35, 0.33}, {0.68, 0.86, 0.02});
    b.box(root, enamel, {0, 0.45, 0.33}, {0.68, 0.86, 0.02});
    b.box(root, steel, {0.28, 1.05, 0.35}, {0.03, 0.3, 0.03});
    b.box(root, steel, {0.28, 0.75, 0.35}, {0.03, 0.3, 0.03});
    m.colliders = {bounds(b)};
    return m;
}

HouseModel bathtub() {
    HouseModel m{"bathtub", {}, {}};
    ModelBuilder& b = m.model;
    const int enamel = b.material(plain("Enamel", 0.8, 0.8, 0.76));
    const int water = b.material(plain("Stain", 0.3, 0.26, 0.2));
    const int brass = b.material(metal("Brass", 0.8, 0.62, 0.3));
    const int root = b.node("Bathtub");
    const int tub = b.node("Tub", root);
    b.box(tub, enamel, {0, 0.2, 0}, {0.76, 0.1, 1.7});
    // The tub is hollow, made of a floor and four walls. The long walls leave 0.64 between them,
    // which is the length of the end walls, and the end walls leave 1.58, the length of the
    // surface laid over the floor.
    for (int s : {-1, 1}) b.box(tub, enamel, {s * 0.35, 0.4, 0}, {0.06, 0.42, 1.7});
    for (int s : {-1, 1}) b.box(tub, enamel, {0, 0.4, s * 0.82}, {0.64, 0.42, 0.06});
    // Its underside is at 0.255, 5 mm above the tub floor's top at 0.25, so the two do not fight
    // for the same depth.
    b.box(tub, water, {0, 0.26, 0}, {0.64, 0.01, 1.58});
    for (int sx : {-1, 1})
        for (int sz : {-1, 1}) b.cylinder(tub, brass, {sx * 0.3, 0, sz * 0.7}, 0.04, 0.15, 6);
    b.cylinder(tub, brass, {0, 0.6, -0.8}, 0.02, 0.18, 6);
    b.box(tub, brass, {0, 0.77, -0.74}, {0.03, 0.03, 0.12});
    // The box is solid, so the hollow of the tub blocks too, up to the top of the tap at about
    // 0.78.
    m.colliders = {bounds(b)};
    return m;
}

HouseModel sink() {
    HouseModel m{"sink", {}, {}};
    ModelBuilder& b = m.model;
    const int enamel = b.material(plain("Enamel", 0.8, 0.8, 0.76));
    const int dark = b.material(plain("Basin", 0.35, 0.35, 0.33));
    const int steel = b.material(metal("Tap", 0.7, 0.7, 0.72));
    const int mirror = b.material(metal("Mirror", 0.25, 0.28, 0.3));
    const int root = b.node("Sink");
    b.cylinder(root, enamel, {0, 0, -0.02}, 0.09, 0.7, 10);
    b.box(root, enamel, {0, 0.77, 0}, {0.55, 0.14, 0.42});
    b.box(root, dark, {0, 0.845, 0.02}, {0.42, 0.01, 0.3});
    b.cylinder(root, steel, {0, 0.84, -0.17}, 0.015, 0.16, 6);
    b.box(root, steel, {0, 0.99, -0.12}, {0.025, 0.025, 0.12});
    // The mirror is part of this model and its back is level with the back of the basin, both at z
    // = -0.21, so one placement sets both against the wall.
    b.box(root, mirror, {0, 1.55, -0.2}, {0.45, 0.6, 0.02});
    // Covers the pedestal and basin up to 0.84. With bounds() the mirror would stretch the box to
    // 1.85 and fill the space in front of it.
    m.colliders = {{{0, 0.42, 0}, {0.55, 0.84, 0.42}}};
    return m;
}

HouseModel toilet() {
    HouseModel m{"toilet", {}, {}};
    ModelBuilder& b = m.model;
    const int enamel = b.material(plain("Enamel", 0.8, 0.8, 0.76));
    const int wood = b.material(tex("Seat", kWood, 0.4, 0.26, 0.14));
    const int root = b.node("Toilet");
    b.cylinder(root, enamel, {0, 0, 0.08}, 0.17, 0.4, 12);
    // The seat starts at 0.395, 5 mm below the rim of the bowl at 0.4, which hides the join.
    b.box(root, wood, {0, 0.41, 0.08}, {0.38, 0.03, 0.44});
    b.box(root, enamel, {0, 0.62, -0.2}, {0.42, 0.42, 0.18});
    m.colliders = {bounds(b)};
    return m;
}

// A writing desk whose top drawer stands open: a thing can lie in it.
HouseModel desk() {
    HouseModel m{"desk", {}, {}};
    ModelBuilder& b = m.model;
    const int wood = b.material(tex("Wood", kWood, 0.38, 0.24, 0.13));
    const int front = b.material(tex("Front", kWood, 0.46, 0.3, 0.17));
    const int brass = b.material(metal("Brass", 0.8, 0.62, 0.3));
    const int paper = b.material(plain("Paper", 0.7, 0.68, 0.6));
    const int root = b.node("Desk");
    const int body = b.node("Body", root);
    b.box(body, wood, {0, 0.73, 0}, {1.4, 0.04, 0.7});
    b.box(body, wood, {-0.45, 0.355, 0}, {0.44, 0.71, 0.66});
    for (int s : {-1, 1}) b.box(body, wood, {0.66, 0.355, s * 0.3}, {0.05, 0.71, 0.05});
    b.box(body, wood, {0.1, 0.45, -0.32}, {1.1, 0.5, 0.02});
    for (int row = 0; row < 2; ++row) {
        // Centres at 0.15 and 0.37. The upper front ends at 0.465, leaving room for the open
        // drawer's front, which fills 0.53 to 0.67.
        const double y = 0.15 + row * 0.22;
        b.box(body, front, {-0.45, y, 0.335}, {0.4, 0.19, 0.01});
        b.box(body, brass, {-0.45, y, 0.35}, {0.08, 0.02, 0.02});
    }
    // The top drawer, pulled 0.3 m out.
    const int drawer = b.node("OpenDrawer", root, {-0.45, 0.6, 0.3});
    // Drawer parts are relative to the drawer's node, so moving that node slides the whole drawer.
    // The floor is centred at y = 0.55 and runs from z = 0.05 to 0.55, but the pedestal is a solid
    // block up to z = 0.33 and hides what is behind that. A thing meant to be seen has to lie
    // farther out, short of the front's inner face near 0.547.
    b.box(drawer, wood, {0, -0.05, 0}, {0.38, 0.015, 0.5});
    for (int s : {-1, 1}) b.box(drawer, wood, {s * 0.185, 0, 0}, {0.015, 0.1, 0.5});
    b.box(drawer, wood, {0, 0, -0.245}, {0.38, 0.1, 0.015});
    b.box(drawer, front, {0, 0, 0.255}, {0.4, 0.14, 0.015});
    b.box(drawer, brass, {0, 0, 0.27}, {0.08, 0.02, 0.02});
    b.box(body, paper, {0.25, 0.755, 0.05}, {0.3, 0.01, 0.22});
    // Lies on the first sheet: that one fills 0.75 to 0.76, this one 0.76 to 0.77.
    b.box(body, paper, {0.3, 0.765, 0.02}, {0.22, 0.01, 0.3});
    // The desk; the open drawer stays out of it so that what lies in the drawer can be seen
    // and taken.
    m.colliders = {{{0, 0.375, 0}, {1.4, 0.75, 0.7}}};
    return m;
}

HouseModel crib() {
    HouseModel m{"crib", {}, {}};
    ModelBuilder& b = m.model;
    const int paint = b.material(tex("Paint", kWood, 0.75, 0.72, 0.68));
    const int sheet = b.material(tex("Sheet", kFabric, 0.6, 0.68, 0.78, 0.3));
    const int root = b.node("Crib");
    const int frame = b.node("Frame", root), bars = b.node("Bars", root);
    for (int sx : {-1, 1})
        for (int sz : {-1, 1}) b.box(frame, paint, {sx * 0.6, 0.5, sz * 0.32}, {0.05, 1.0, 0.05});
    b.box(frame, paint, {0, 0.35, 0}, {1.2, 0.04, 0.64});
    b.box(frame, sheet, {0, 0.42, 0}, {1.14, 0.1, 0.6});
    for (int sz : {-1, 1})
        for (double y : {0.38, 0.92}) b.box(frame, paint, {0, y, sz * 0.32}, {1.2, 0.04, 0.03});
    for (int sx : {-1, 1}) b.box(frame, paint, {sx * 0.6, 0.92, 0}, {0.03, 0.04, 0.64});
    // Eleven bars from x = -0.5 to 0.5 in steps of 0.1, with 8 cm clear between them. They span
    // 0.39 to 0.91 and the rails' inner edges are at 0.40 and 0.90, so each end is held 1 cm deep.
    for (int sz : {-1, 1})
        for (int i = 0; i < 11; ++i) b.box(bars, paint, {-0.5 + i * 0.1, 0.65, sz * 0.32}, {0.02, 0.52, 0.02});
    m.colliders = {bounds(b)};
    return m;
}

HouseModel crate(const char* name, double side) {
    HouseModel m{name, {}, {}};
    ModelBuilder& b = m.model;
    const int planksM = b.material(tex("Planks", kPlanks, 0.8, 0.7, 0.55, 0.6));
    const int frame = b.material(tex("Frame", kPlanks, 0.55, 0.45, 0.32, 0.6));
    const int root = b.node("Crate");
    // The core is 0.04 smaller than the crate, which leaves the frame 2 cm proud on each face. For
    // side = 1.0 it spans 0.02 to 0.98.
    b.box(root, planksM, {0, side / 2, 0}, {side - 0.04, side - 0.04, side - 0.04});
    const double e = 0.06, h = side / 2;
    for (int a : {-1, 1})
        for (int c : {-1, 1}) {
            // Each pass adds one edge per direction, upright, along x and along z, so the four
            // sign pairs give the twelve edges of the cube. h - e / 2 keeps a beam's outer face on
            // the crate's surface: for side = 1.0 the beam is centred at 0.47 and ends at 0.5. The
            // lowest beams therefore rest on y = 0 and the collider is exactly a cube of `side`.
            b.box(root, frame, {a * (h - e / 2), h, c * (h - e / 2)}, {e, side, e});
            b.box(root, frame, {0, h + a * (h - e / 2), c * (h - e / 2)}, {side, e, e});
            b.box(root, frame, {a * (h - e / 2), h + c * (h - e / 2), 0}, {e, e, side});
        }
    m.colliders = {bounds(b)};
    return m;
}

HouseModel barrel() {
    HouseModel m{"barrel", {}, {}};
    ModelBuilder& b = m.model;
    const int wood = b.material(tex("Staves", kPlanks, 0.6, 0.45, 0.3, 0.5));
    const int iron = b.material(metal("Hoop", 0.25, 0.24, 0.22));
    const int root = b.node("Barrel");
    b.cylinder(root, wood, {0, 0, 0}, 0.3, 0.9, 12);
    // y is the lower edge of a hoop. Its radius is 1 cm more than the staves', which keeps it
    // outside the wood.
    for (double y : {0.12, 0.76}) b.cylinder(root, iron, {0, y, 0}, 0.31, 0.05, 12);
    m.colliders = {bounds(b)};
    return m;
}

HouseModel metalShelving() {
    HouseModel m{"shelving", {}, {}};
    ModelBuilder& b = m.model;
    const int steel = b.material(metal("Steel", 0.35, 0.36, 0.36));
    const int box = b.material(tex("Carton", kPlanks, 0.55, 0.45, 0.3, 0.6));
    const int root = b.node("Shelving");
    for (int sx : {-1, 1})
        for (int sz : {-1, 1}) b.box(root, steel, {sx * 0.88, 0.95, sz * 0.22}, {0.04, 1.9, 0.04});
    for (double y : {0.1, 0.7, 1.3, 1.88}) b.box(root, steel, {0, y, 0}, {1.8, 0.03, 0.48});
    // A carton's centre is the shelf's top face plus half its height: the one at 0.88 is 0.33 high
    // and starts at 0.715, which is 0.7 + 0.015. The two on the lowest shelf sink 5 mm into it.
    // Moving a shelf means moving its cartons.
    b.box(root, box, {-0.5, 0.28, 0}, {0.5, 0.34, 0.4});
    b.box(root, box, {0.3, 0.25, 0.02}, {0.4, 0.28, 0.36});
    b.box(root, box, {0.4, 0.88, 0}, {0.6, 0.33, 0.4});
    b.box(root, box, {-0.6, 1.45, 0}, {0.4, 0.27, 0.38});
    m.colliders = {bounds(b)};
    return m;
}

HouseModel boiler() {
    HouseModel m{"boiler", {}, {}};
    ModelBuilder& b = m.model;
    const int iron = b.material(metal("Iron", 0.3, 0.22, 0.16));
    const int pipe = b.material(metal("Pipe", 0.42, 0.32, 0.22));
    const int root = b.node("Boiler");
    b.cylinder(root, iron, {0, 0, 0}, 0.5, 1.9, 14);
    b.cylinder(root, pipe, {0.25, 1.9, 0}, 0.07, 1.1, 8);
    b.cylinder(root, pipe, {-0.25, 1.9, 0}, 0.05, 1.1, 8);
    // A flat plate on a round tank: its front at z = 0.51 clears the tank's 0.5 radius by 1 cm in
    // the middle and by more toward its edges.
    b.box(root, iron, {0, 0.4, 0.49}, {0.35, 0.3, 0.04});
    // The pipes count too, so the collider is 3.0 m high though the tank ends at 1.9.
    m.colliders = {bounds(b)};
    return m;
}

HouseModel coatStand() {
    HouseModel m{"coat_stand", {}, {}};
    ModelBuilder& b = m.model;
    const int wood = b.material(tex("Wood", kWood, 0.3, 0.18, 0.1));
    const int coat = b.material(tex("Coat", kFabric, 0.12, 0.11, 0.1, 0.3));
    const int root = b.node("CoatStand");
    b.cylinder(root, wood, {0, 0, 0}, 0.2, 0.04, 10);
    b.cylinder(root, wood, {0, 0.04, 0}, 0.025, 1.75, 6);
    // Four bars cross at one point, turned by 0, 45, 90 and 135 degrees. Each sticks out on both
    // sides of the pole, so they make eight arms and a half turn is enough.
    for (int i = 0; i < 4; ++i) b.turnedBox(root, wood, {0, 1.7, 0}, {0.36, 0.03, 0.03}, 45.0 * i, 0);
    b.turnedBox(root, coat, {0.12, 1.25, 0}, {0.12, 0.8, 0.36}, 0, 4);
    m.colliders = {bounds(b)};
    return m;
}

HouseModel bench() {
    HouseModel m{"bench", {}, {}};
    ModelBuilder& b = m.model;
    const int wood = b.material(tex("Wood", kWood, 0.36, 0.24, 0.14));
    const int root = b.node("Bench");
    b.box(root, wood, {0, 0.45, 0}, {1.4, 0.05, 0.4});
    // The side boards end at 0.43, 5 mm inside the seat that begins at 0.425. The bar between them
    // enters each by the same amount.
    for (int s : {-1, 1}) b.box(root, wood, {s * 0.62, 0.215, 0}, {0.05, 0.43, 0.36});
    b.box(root, wood, {0, 0.15, 0}, {1.2, 0.04, 0.04});
    m.colliders = {bounds(b)};
    return m;
}

HouseModel clock() {
    HouseModel m{"clock", {}, {}};
    ModelBuilder& b = m.model;
    const int wood = b.material(tex("Wood", kWood, 0.3, 0.17, 0.09));
    const int face = b.material(plain("Face", 0.75, 0.7, 0.55));
    const int brass = b.material(metal("Brass", 0.8, 0.62, 0.3));
    const int root = b.node("Clock");
    b.box(root, wood, {0, 0.9, 0}, {0.5, 1.8, 0.3});
    b.box(root, wood, {0, 1.95, 0}, {0.56, 0.3, 0.34});
    // The face shows 7 mm in front of the head, whose front is at z = 0.17. The head is deeper
    // than the case, so a change to its depth moves the face but not the brass rod on the case at
    // 0.15.
    b.box(root, face, {0, 1.95, 0.172}, {0.34, 0.24, 0.01});
    b.box(root, brass, {0, 0.9, 0.155}, {0.06, 0.7, 0.01});
    b.cylinder(root, brass, {0, 0.5, 0.155}, 0.08, 0.01, 10);
    m.colliders = {bounds(b)};
    return m;
}

HouseModel rug(const char* name, double w, double d, double r, double g, double bl) {
    HouseModel m{name, {}, {}};
    ModelBuilder& b = m.model;
    const int cloth = b.material(tex("Rug", kFabric, r, g, bl, 0.4));
    // The underside is at y = 0 and the top 1 cm above it, which lifts the cloth clear of the
    // floor's surface.
    b.box(b.node("Rug"), cloth, {0, 0.005, 0}, {w, 0.01, d});
    return m;  // nothing to bump into
}

// A framed picture hung with its back on the wall (model z = 0 the wall's face).
HouseModel picture(int which) {
    const std::string name = "picture_" + std::to_string(which);
    HouseModel m{name, {}, {}};
    ModelBuilder& b = m.model;
    const int gilt = b.material(metal("Gilt", 0.55, 0.42, 0.2));
    static const char* const kPaintings[] = {"../textures/painting_1.png", "../textures/painting_2.png",
                                             "../textures/painting_3.png"};
    // `which` must be 1 to 3, as it picks from the three paths by which - 1 without a check;
    // buildAll() passes just these.
    const int canvas = b.material(tex("Canvas", kPaintings[which - 1], 1, 1, 1, 0.5));
    const int root = b.node("Picture");
    // Picture 2 is upright, 0.4 by 0.5; the others are 0.6 by 0.45. The painting's file should
    // have matching proportions, or it will look cropped or stretched.
    const double w = which == 2 ? 0.4 : 0.6, h = which == 2 ? 0.5 : 0.45;
    b.box(root, canvas, {0, 0, 0.015}, {w, h, 0.01});
    // The upper and lower bars are 0.12 longer than the canvas and cover the corners, while the
    // side bars fill the height between them. Picture 1 measures 0.72 by 0.57 with its frame.
    // Model y = 0 is the middle of the canvas, so placing it sets the height of its centre.
    b.box(root, gilt, {0, h / 2 + 0.03, 0.02}, {w + 0.12, 0.06, 0.04});
    b.box(root, gilt, {0, -h / 2 - 0.03, 0.02}, {w + 0.12, 0.06, 0.04});
    for (int s : {-1, 1}) b.box(root, gilt, {s * (w / 2 + 0.03), 0, 0.02}, {0.06, h, 0.04});
    return m;
}

// Curtains hung beside a window, folds as a row of turned slabs.
HouseModel curtain() {
    HouseModel m{"curtain", {}, {}};
    ModelBuilder& b = m.model;
    const int cloth = b.material(tex("Curtain", kFabric, 0.35, 0.08, 0.08, 0.3));
    const int brass = b.material(metal("Rail", 0.7, 0.55, 0.28));
    const int root = b.node("Curtains");
    b.cylinderX(root, brass, {0, 2.25, 0.08}, 0.015, 2.0, 6);
    for (int side : {-1, 1}) {
        // The panels hang around x = -0.8 and 0.8 and are about 0.4 wide, so some 1.2 m stays open
        // between them for the window.
        const int panel = b.node(side < 0 ? "Left" : "Right", root, {side * 0.8, 0, 0.08});
        for (int i = 0; i < 4; ++i)
            b.turnedBox(panel, cloth, {-0.15 + i * 0.1, 1.15, 0}, {0.12, 2.2, 0.02}, (i % 2 ? 35 : -35), 0);
    }
    return m;  // against the wall
}

// A window in an outside wall, boarded up: moonlight shows between the boards. Model z = 0 is
// the room's face of the wall, so the glowing pane lies just in front of it (anything behind
// z = 0 is inside the wall, out of sight); the glazing bars stand dark against it, and the
// boards, nailed on the frame, leave gaps of a hand's width. The pane is the light: there is no
// lamp outside, only a surface drawn at its own colour.
HouseModel boardedWindow() {
    HouseModel m{"window_boarded", {}, {}};
    ModelBuilder& b = m.model;
    const int frame = b.material(tex("Frame", kWood, 0.4, 0.36, 0.3));
    const int boards = b.material(tex("Boards", kPlanks, 0.75, 0.65, 0.5, 0.6));
    const int moon = b.material(glow("Moonlight", 0.17, 0.24, 0.37));
    const int root = b.node("Window");
    // Depth order from the wall outward: pane to 0.006, glazing bars to 0.025, frame to 0.08,
    // boards from 0.0825. Keep that order when moving one of them, or a layer vanishes behind
    // another.
    b.box(root, moon, {0, 1.5, 0.004}, {1.16, 1.12, 0.004});
    b.box(root, frame, {0, 2.1, 0.04}, {1.34, 0.08, 0.08});
    b.box(root, frame, {0, 0.9, 0.06}, {1.42, 0.08, 0.12});
    for (int s : {-1, 1}) b.box(root, frame, {s * 0.63, 1.5, 0.04}, {0.08, 1.28, 0.08});
    b.box(root, frame, {0, 1.5, 0.015}, {0.035, 1.12, 0.02});
    b.box(root, frame, {0, 1.62, 0.015}, {1.16, 0.035, 0.02});
    const int planksNode = b.node("Boards", root);
    const double rows[] = {1.93, 1.66, 1.3, 1.06};
    // Boards shift and tilt by turns and get shorter downward, 1.5, 1.44, 1.38 and 1.32 m, which
    // gives a rough look without random numbers. The shortest still overlaps the frame on both
    // sides of the 1.16 m pane.
    for (int i = 0; i < 4; ++i)
        b.turnedBox(planksNode, boards, {(i % 2 ? -0.04 : 0.05), rows[i], 0.095}, {1.5 - 0.06 * i, 0.17, 0.025},
                    (i % 2 ? 1.5 : -1.0), 0);
    // The upright board is nailed over the others: its back at z = 0.1095 clears their fronts at
    // 0.1075.
    b.turnedBox(planksNode, boards, {0.28, 1.5, 0.122}, {0.15, 1.3, 0.025}, 0, 0);
    return m;
}

// The frame of a 2 m doorway through a 0.5 m wall; model z = 0 the middle of the wall.
HouseModel doorFrame() {
    HouseModel m{"door_frame", {}, {}};
    ModelBuilder& b = m.model;
    const int wood = b.material(tex("Frame", kWood, 0.42, 0.3, 0.18));
    const int root = b.node("DoorFrame");
    for (int s : {-1, 1}) {
        // The jambs line the wall's full depth of 0.5 and take 6 cm off each side, so the clear
        // width is 1.88 m.
        b.box(root, wood, {s * 0.97, 1.2, 0}, {0.06, 2.4, 0.5});
        // f picks the side of the wall. The trim is centred 0.265 from the middle, so it sits on
        // the wall's face at 0.25 and stands 3 cm out into each room.
        for (int f : {-1, 1}) b.box(root, wood, {s * 1.04, 1.22, f * 0.265}, {0.12, 2.44, 0.03});
    }
    b.box(root, wood, {0, 2.37, 0}, {2.0, 0.06, 0.5});
    for (int f : {-1, 1}) b.box(root, wood, {0, 2.46, f * 0.265}, {2.2, 0.12, 0.03});
    return m;
}

// A door leaf of 0.9 × 2.3 m, hinged at model x = 0 and closing toward +x.
HouseModel doorLeaf() {
    HouseModel m{"door", {}, {}};
    ModelBuilder& b = m.model;
    const int wood = b.material(tex("Leaf", kWood, 0.45, 0.32, 0.2));
    const int panel = b.material(tex("Panel", kWood, 0.38, 0.26, 0.16));
    const int brass = b.material(metal("Brass", 0.8, 0.62, 0.3));
    const int root = b.node("Door");
    // Centred at x = 0.45, half its width, so the hinge edge falls on x = 0 and turning the model
    // about its origin swings the leaf.
    b.box(root, wood, {0.45, 1.15, 0}, {0.9, 2.3, 0.045});
    for (int f : {-1, 1}) {
        // Panels on both faces, centred 0.025 from the middle; the leaf is 0.0225 thick each way,
        // so they stand 7.5 mm out.
        for (double y : {0.6, 1.65}) b.box(root, panel, {0.45, y, f * 0.025}, {0.6, 0.75, 0.01});
        b.cylinder(root, brass, {0.8, 1.0, f * 0.04}, 0.03, 0.02, 8);
    }
    // The knobs count as well, so the box is about 0.14 deep where the leaf itself is 0.045.
    m.colliders = {bounds(b)};
    return m;
}

// The way out: a heavy plank door with iron bands, 2 m wide, hinged at model x = 0.
HouseModel exitDoor() {
    HouseModel m{"exit_door", {}, {}};
    ModelBuilder& b = m.model;
    const int planksM = b.material(tex("Planks", kPlanks, 0.7, 0.55, 0.4, 0.5));
    const int iron = b.material(metal("Iron", 0.22, 0.21, 0.2));
    const int root = b.node("ExitDoor");
    const int leaf = b.node("Leaf", root);
    // Spans x 0.02 to 1.98, which leaves 2 cm free at the hinge line and at the far edge of the 2
    // m width.
    b.box(leaf, planksM, {1.0, 1.19, 0}, {1.96, 2.38, 0.1});
    // The bands begin near the hinge at x = 0.05 and end at 1.45, which keeps them clear of the
    // ring and its plate around x = 1.75. They sink 1 mm into the planks, whose faces are at 0.05
    // either way.
    for (double y : {0.35, 1.2, 2.05})
        for (int f : {-1, 1}) b.box(leaf, iron, {0.75, y, f * 0.055}, {1.4, 0.08, 0.012});
    for (int f : {-1, 1}) {
        b.ring(leaf, iron, {1.75, 1.1, f * 0.07}, 0.05, 0.07, 0.015, 10);
        b.box(leaf, iron, {1.75, 1.25, f * 0.055}, {0.1, 0.2, 0.01});
    }
    return m;  // the door's collider is the level's, on the exit door's layer
}

// Lamps: the shade glows; the level puts the light itself beside it.
HouseModel floorLamp() {
    HouseModel m{"lamp_floor", {}, {}};
    ModelBuilder& b = m.model;
    const int brass = b.material(metal("Brass", 0.6, 0.48, 0.25));
    const int shade = b.material(glow("Shade", 0.95, 0.7, 0.4));
    const int root = b.node("FloorLamp");
    b.cylinder(root, brass, {0, 0, 0}, 0.16, 0.03, 10);
    b.cylinder(root, brass, {0, 0.03, 0}, 0.015, 1.45, 6);
    // The pole ends at 1.48, inside the shade that runs from 1.4 to 1.7, so the shade does not
    // seem to float. Being the widest part, the shade also sets the collider's width.
    b.cylinder(root, shade, {0, 1.4, 0}, 0.2, 0.3, 10);
    m.colliders = {bounds(b)};
    return m;
}

HouseModel tableLamp() {
    HouseModel m{"lamp_table", {}, {}};
    ModelBuilder& b = m.model;
    const int brass = b.material(metal("Brass", 0.6, 0.48, 0.25));
    const int shade = b.material(glow("Shade", 0.95, 0.72, 0.45));
    const int root = b.node("TableLamp");
    b.cylinder(root, brass, {0, 0, 0}, 0.08, 0.02, 8);
    b.cylinder(root, brass, {0, 0.02, 0}, 0.012, 0.28, 6);
    // Begins 4 cm below the top of the stem at 0.30, so the two overlap.
    b.cylinder(root, shade, {0, 0.26, 0}, 0.12, 0.18, 10);
    return m;  // on furniture that has its own collider
}

// Hangs from the ceiling: model y = 0 is the ceiling, the shade below it.
HouseModel ceilingLamp() {
    HouseModel m{"lamp_ceiling", {}, {}};
    ModelBuilder& b = m.model;
    const int cord = b.material(plain("Cord", 0.05, 0.05, 0.05));
    const int shade = b.material(glow("Bulb", 1.0, 0.85, 0.6));
    const int glass = b.material(plain("Glass", 0.45, 0.4, 0.3));
    const int root = b.node("CeilingLamp");
    // Cylinders grow upward from the point given, so the cord starts at its lower end, -0.6, to
    // reach the ceiling at 0. The bulb starts at -0.68 and is 0.08 high, so it ends where the cord
    // begins.
    b.cylinder(root, cord, {0, -0.6, 0}, 0.008, 0.6, 4);
    b.cylinder(root, shade, {0, -0.68, 0}, 0.05, 0.08, 8);
    b.cylinder(root, glass, {0, -0.72, 0}, 0.18, 0.06, 12);
    return m;
}

// Things on surfaces; model y = 0 is the surface they stand on.
HouseModel tableClutter() {
    HouseModel m{"clutter_table", {}, {}};
    ModelBuilder& b = m.model;
    const int crock = b.material(plain("Plate", 0.7, 0.68, 0.62));
    const int cup = b.material(plain("Cup", 0.4, 0.42, 0.5));
    const int candle = b.material(plain("Wax", 0.8, 0.78, 0.65));
    const int brass = b.material(metal("Candlestick", 0.7, 0.55, 0.28));
    const int root = b.node("Clutter");
    b.cylinder(root, crock, {-0.3, 0, 0.1}, 0.12, 0.015, 12);
    b.cylinder(root, crock, {0.3, 0, -0.12}, 0.12, 0.015, 12);
    b.cylinder(root, cup, {-0.12, 0, 0.16}, 0.04, 0.09, 8);
    // Foot, stem and candle share one x and z, and each starts where the one below ends: 0, 0.02
    // and 0.14, with the candle's tip at 0.24. A new height for one moves those above it.
    b.cylinder(root, brass, {0.05, 0, -0.2}, 0.05, 0.02, 8);
    b.cylinder(root, brass, {0.05, 0.02, -0.2}, 0.012, 0.12, 6);
    b.cylinder(root, candle, {0.05, 0.14, -0.2}, 0.015, 0.1, 6);
    return m;
}

HouseModel bookStack() {
    HouseModel m{"clutter_books", {}, {}};
    ModelBuilder& b = m.model;
    const int covers[3] = {b.material(tex("Red", kFabric, 0.45, 0.1, 0.08, 0.2)),
                           b.material(tex("Green", kFabric, 0.12, 0.3, 0.16, 0.2)),
                           b.material(tex("Brown", kFabric, 0.42, 0.3, 0.16, 0.2))};
    const int root = b.node("Books");
    double y = 0;
    for (int i = 0; i < 4; ++i) {
        // Thickness alternates between 0.035 and 0.045. y holds the top of the pile so far, so
        // each book lies on the one before it: undersides at 0, 0.035, 0.08 and 0.115, and the
        // pile ends at 0.16.
        const double h = 0.035 + 0.01 * (i % 2);
        // The books get narrower upward, 0.24 to 0.18, and turn from -10 to 14 degrees in steps of
        // 8. With three covers for four books, i % 3 gives the last one the first cover again.
        b.turnedBox(root, covers[i % 3], {0.01 * (i % 3), y + h / 2, 0}, {0.24 - 0.02 * i, h, 0.17}, 8.0 * i - 10, 0);
        y += h;
    }
    return m;
}

HouseModel toys() {
    HouseModel m{"clutter_toys", {}, {}};
    ModelBuilder& b = m.model;
    const int colours[3] = {b.material(tex("Red", kWood, 0.6, 0.15, 0.1)), b.material(tex("Blue", kWood, 0.15, 0.25, 0.6)),
                            b.material(tex("Yellow", kWood, 0.7, 0.6, 0.15))};
    const int fur = b.material(tex("Fur", kFabric, 0.45, 0.32, 0.2, 0.15));
    const int root = b.node("Toys");
    b.box(root, colours[0], {0, 0.05, 0}, {0.1, 0.1, 0.1});
    b.box(root, colours[1], {0.14, 0.05, 0.03}, {0.1, 0.1, 0.1});
    // Rests on the two blocks below, whose tops are at 0.1, and bridges the 4 cm gap between them.
    b.turnedBox(root, colours[2], {0.06, 0.15, 0.02}, {0.1, 0.1, 0.1}, 30, 0);
    const int bear = b.node("Bear", root, {-0.3, 0, 0});
    b.cylinder(bear, fur, {0, 0, 0}, 0.09, 0.16, 8);
    b.cylinder(bear, fur, {0, 0.16, 0}, 0.07, 0.11, 8);
    // The ears start at 0.26, 1 cm inside the head, which ends at 0.27.
    for (int s : {-1, 1}) b.cylinder(bear, fur, {s * 0.05, 0.26, 0}, 0.025, 0.03, 6);
    return m;
}

// The key: a bow, a shaft and a bit, lying flat (model y = 0 the surface it lies on), its
// shaft along x. Brass, so that it glints where a light catches it.
HouseModel key() {
    HouseModel m{"key", {}, {}};
    ModelBuilder& b = m.model;
    const int brass = b.material(metal("Brass", 0.95, 0.75, 0.32));
    const int root = b.node("Key");
    // An old door key, a little large (0.3 m) so that one lying flat still shows from a few
    // metres off.
    constexpr double k = 1.5;
    b.ring(root, brass, {-0.075 * k, 0.006 * k, 0}, 0.018 * k, 0.032 * k, 0.012 * k, 10);
    // Lengths carry the factor k, so the key keeps its shape when k changes. Centre height and
    // radius are both 0.006 * k, which lets the shaft touch y = 0. It runs from -0.045 * k to
    // 0.075 * k and just enters the bow, whose outer edge is at -0.043 * k.
    b.cylinderX(root, brass, {0.015 * k, 0.006 * k, 0}, 0.006 * k, 0.12 * k, 6);
    // Two teeth of unequal length toward +z, the longer one nearer the tip. Both start at z =
    // 0.001 * k, inside the shaft, so they are joined to it.
    b.box(root, brass, {0.062 * k, 0.006 * k, 0.014 * k}, {0.012 * k, 0.012 * k, 0.026 * k});
    b.box(root, brass, {0.042 * k, 0.006 * k, 0.011 * k}, {0.01 * k, 0.012 * k, 0.02 * k});
    return m;
}

// A name given here becomes the file name and the lookup key, so it has to be unique: with a
// repeated one findHouseModel() would return the first and generateModels() would emit two files
// with the same path. Renaming a piece breaks whoever asks for it by name.
std::vector<HouseModel> buildAll() {
    std::vector<HouseModel> all;
    all.push_back(table("table", 1.6, 0.9, 0.75, 0.45, 0.3, 0.18));
    all.push_back(table("table_dining", 2.2, 1.0, 0.76, 0.32, 0.19, 0.1));
    all.push_back(table("table_kitchen", 1.4, 0.8, 0.76, 0.62, 0.5, 0.34));
    all.push_back(table("table_coffee", 1.1, 0.6, 0.45, 0.3, 0.18, 0.1));
    all.push_back(table("workbench", 2.0, 0.8, 0.9, 0.55, 0.42, 0.28));
    all.push_back(chair());
    all.push_back(bed("bed", 1.5, 0.3, 0.12, 0.14));
    all.push_back(bed("bed_single", 1.0, 0.18, 0.25, 0.2));
    all.push_back(nightstand());
    all.push_back(dresser());
    all.push_back(wardrobe());
    all.push_back(bookshelf());
    all.push_back(wallShelf());
    all.push_back(sofa("sofa", 2.0, 0.3, 0.12, 0.1));
    all.push_back(sofa("armchair", 0.95, 0.2, 0.25, 0.15));
    all.push_back(counter());
    all.push_back(stove());
    all.push_back(fridge());
    all.push_back(bathtub());
    all.push_back(sink());
    all.push_back(toilet());
    all.push_back(desk());
    all.push_back(crib());
    all.push_back(crate("crate", 1.0));
    all.push_back(crate("crate_small", 0.6));
    all.push_back(barrel());
    all.push_back(metalShelving());
    all.push_back(boiler());
    all.push_back(coatStand());
    all.push_back(bench());
    all.push_back(clock());
    all.push_back(rug("rug", 2.4, 1.6, 0.4, 0.12, 0.1));
    all.push_back(rug("rug_runner", 1.0, 3.0, 0.2, 0.15, 0.3));
    for (int i = 1; i <= 3; ++i) all.push_back(picture(i));
    all.push_back(curtain());
    all.push_back(boardedWindow());
    all.push_back(doorFrame());
    all.push_back(doorLeaf());
    all.push_back(exitDoor());
    all.push_back(floorLamp());
    all.push_back(tableLamp());
    all.push_back(ceilingLamp());
    all.push_back(tableClutter());
    all.push_back(bookStack());
    all.push_back(toys());
    all.push_back(key());
    return all;
}

} // namespace

const std::vector<HouseModel>& houseModels() {
    // Built on the first call and kept until the program ends; C++ makes that first initialisation
    // safe across threads. Nothing changes the list afterwards, so references and pointers into it
    // stay good for the rest of the run.
    static const std::vector<HouseModel> all = buildAll();
    return all;
}

// Compares names exactly, case included, one after another, and returns nullptr for an unknown
// name, which the caller has to check. The pointer refers to the shared list and must not be
// deleted.
const HouseModel* findHouseModel(const std::string& name) {
    for (const HouseModel& m : houseModels())
        if (m.name == name) return &m;
    return nullptr;
}

std::vector<GeneratedFile> generateModels() {
    std::vector<GeneratedFile> out;
    // The .glb bytes are made afresh on each call, though the models come from the shared list.
    // Files come out in the order of buildAll(), not sorted by path.
    for (const HouseModel& m : houseModels()) out.push_back({"models/" + m.name + ".glb", m.model.glb()});
    return out;
}

} // namespace tools
