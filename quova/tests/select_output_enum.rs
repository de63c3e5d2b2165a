//! The output enum and mask type that `select!` declares through
//! `select_priv_declare_output_enum!`, for branch counts around each mask
//! width. Assigning each `Mask` to its expected integer type shows the exact
//! type, not just its size; the enum's parameter count and its first and last
//! variants show the branch count, and for the small counts an exhaustive
//! `match` shows that there is no other variant.

#[allow(dead_code)]
mod none {
    quova::select_priv_declare_output_enum!(());
}

#[allow(dead_code)]
mod one {
    quova::select_priv_declare_output_enum!((_));
}

#[allow(dead_code)]
mod eight {
    quova::select_priv_declare_output_enum!((_ _ _ _ _ _ _ _) trailing tokens are ignored);
}

#[allow(dead_code)]
mod nine {
    quova::select_priv_declare_output_enum!([a, b, c, d, e]);
}

#[allow(dead_code)]
mod thirty_three {
    quova::select_priv_declare_output_enum!({
        _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _
        _
    });
}

#[allow(dead_code)]
mod sixty_four {
    quova::select_priv_declare_output_enum!((
        _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _
        _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _
    ));
}

type Out0 = none::Out;

type Out1 = one::Out<u32>;

type Out8 = eight::Out<u32, u32, u32, u32, u32, u32, u32, u32>;

type Out9 = nine::Out<u32, u32, u32, u32, u32, u32, u32, u32, u32>;

#[rustfmt::skip]
type Out33 = thirty_three::Out<
    u32, u32, u32, u32, u32, u32, u32, u32, u32, u32, u32, u32, u32, u32, u32, u32,
    u32, u32, u32, u32, u32, u32, u32, u32, u32, u32, u32, u32, u32, u32, u32, u32,
    u32,
>;

#[rustfmt::skip]
type Out64 = sixty_four::Out<
    u32, u32, u32, u32, u32, u32, u32, u32, u32, u32, u32, u32, u32, u32, u32, u32,
    u32, u32, u32, u32, u32, u32, u32, u32, u32, u32, u32, u32, u32, u32, u32, u32,
    u32, u32, u32, u32, u32, u32, u32, u32, u32, u32, u32, u32, u32, u32, u32, u32,
    u32, u32, u32, u32, u32, u32, u32, u32, u32, u32, u32, u32, u32, u32, u32, u32,
>;

#[test]
fn none_branches() {
    let mask: none::Mask = 0;
    let _: u8 = mask;
    assert_eq!(std::mem::size_of::<none::Mask>(), std::mem::size_of::<u8>());
    let values: [Out0; 1] = [none::Out::Disabled];
    let seen: Vec<Option<(usize, u32)>> = values
        .into_iter()
        .map(|value| match value {
            none::Out::Disabled => None,
        })
        .collect();
    assert_eq!(seen, [None]);
}

#[test]
fn one_branches() {
    let mask: one::Mask = 0;
    let _: u8 = mask;
    assert_eq!(std::mem::size_of::<one::Mask>(), std::mem::size_of::<u8>());
    let values: [Out1; 2] = [one::Out::_0(100), one::Out::Disabled];
    let seen: Vec<Option<(usize, u32)>> = values
        .into_iter()
        .map(|value| match value {
            one::Out::_0(v) => Some((0, v)),
            one::Out::Disabled => None,
        })
        .collect();
    assert_eq!(seen, [Some((0, 100)), None]);
}

#[test]
fn eight_branches() {
    let mask: eight::Mask = 0;
    let _: u8 = mask;
    assert_eq!(
        std::mem::size_of::<eight::Mask>(),
        std::mem::size_of::<u8>()
    );
    let values: [Out8; 3] = [
        eight::Out::_0(100),
        eight::Out::_7(107),
        eight::Out::Disabled,
    ];
    let seen: Vec<Option<(usize, u32)>> = values
        .into_iter()
        .map(|value| match value {
            eight::Out::_0(v) => Some((0, v)),
            eight::Out::_1(v) => Some((1, v)),
            eight::Out::_2(v) => Some((2, v)),
            eight::Out::_3(v) => Some((3, v)),
            eight::Out::_4(v) => Some((4, v)),
            eight::Out::_5(v) => Some((5, v)),
            eight::Out::_6(v) => Some((6, v)),
            eight::Out::_7(v) => Some((7, v)),
            eight::Out::Disabled => None,
        })
        .collect();
    assert_eq!(seen, [Some((0, 100)), Some((7, 107)), None]);
}

#[test]
fn nine_branches() {
    let mask: nine::Mask = 0;
    let _: u16 = mask;
    assert_eq!(
        std::mem::size_of::<nine::Mask>(),
        std::mem::size_of::<u16>()
    );
    let values: [Out9; 3] = [nine::Out::_0(100), nine::Out::_8(108), nine::Out::Disabled];
    let seen: Vec<Option<(usize, u32)>> = values
        .into_iter()
        .map(|value| match value {
            nine::Out::_0(v) => Some((0, v)),
            nine::Out::_1(v) => Some((1, v)),
            nine::Out::_2(v) => Some((2, v)),
            nine::Out::_3(v) => Some((3, v)),
            nine::Out::_4(v) => Some((4, v)),
            nine::Out::_5(v) => Some((5, v)),
            nine::Out::_6(v) => Some((6, v)),
            nine::Out::_7(v) => Some((7, v)),
            nine::Out::_8(v) => Some((8, v)),
            nine::Out::Disabled => None,
        })
        .collect();
    assert_eq!(seen, [Some((0, 100)), Some((8, 108)), None]);
}

#[test]
fn thirty_three_branches() {
    let mask: thirty_three::Mask = 0;
    let _: u64 = mask;
    assert_eq!(
        std::mem::size_of::<thirty_three::Mask>(),
        std::mem::size_of::<u64>()
    );
    let values: [Out33; 3] = [
        thirty_three::Out::_0(100),
        thirty_three::Out::_32(132),
        thirty_three::Out::Disabled,
    ];
    assert!(matches!(values[0], thirty_three::Out::_0(100)));
    assert!(matches!(values[1], thirty_three::Out::_32(132)));
    assert!(matches!(values[2], thirty_three::Out::Disabled));
}

#[test]
fn sixty_four_branches() {
    let mask: sixty_four::Mask = 0;
    let _: u64 = mask;
    assert_eq!(
        std::mem::size_of::<sixty_four::Mask>(),
        std::mem::size_of::<u64>()
    );
    let values: [Out64; 3] = [
        sixty_four::Out::_0(100),
        sixty_four::Out::_63(163),
        sixty_four::Out::Disabled,
    ];
    assert!(matches!(values[0], sixty_four::Out::_0(100)));
    assert!(matches!(values[1], sixty_four::Out::_63(163)));
    assert!(matches!(values[2], sixty_four::Out::Disabled));
}
